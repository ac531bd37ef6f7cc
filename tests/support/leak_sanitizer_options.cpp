// fontconfig keeps the patterns it hands to Pango and Cairo in its own
// caches behind offsets rather than pointers, so the leak checker takes
// them for leaks when the process ends. The web engine's script engine
// keeps malloc'd blocks referenced only from its garbage-collected heap,
// which the leak checker does not scan. Only allocations made inside these
// libraries are passed over.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libjavascriptcoregtk-6.0.so\n";
}
