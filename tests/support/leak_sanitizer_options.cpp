// fontconfig keeps the patterns it hands to Pango and Cairo in its own
// caches behind offsets rather than pointers, so the leak checker takes
// them for leaks when the process ends. Only allocations made inside
// fontconfig are passed over.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
