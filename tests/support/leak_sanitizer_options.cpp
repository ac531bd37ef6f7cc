#include <sanitizer/lsan_interface.h>

// fontconfig keeps the patterns it hands to Pango and Cairo in its own
// caches behind offsets rather than pointers, so the leak checker takes
// them for leaks when the process ends. The web engine's script engine
// keeps malloc'd blocks referenced only from its garbage-collected heap,
// which the leak checker does not scan. The software GL driver, now and
// then, keeps no pointer to a window's old drawing buffer (the window's
// size of pixels) after a resize. Only allocations made inside these
// libraries are passed over.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libjavascriptcoregtk-6.0.so\n"
         "leak:swrast_dri.so\n";
}

// The runtime guesses the extent of a thread's storage block for a dlopen()ed
// module from a header that older C libraries put in front of it. This C
// library mallocs the block and writes no header; when the block starts 16
// bytes past a page, the allocator's own chunk header is read as one and the
// leak checker crashes scanning the range made of it (the software GL driver's
// code generator, loaded by the web engine, got such a block in one engine-test
// process in twenty to a hundred). Without the guess the block is still
// scanned: it is a heap block reached through the thread's table of such
// blocks.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

// What a library allocates while it loads is its lasting state. GLib's quark
// table is the case in point: it starts as a block allocated then, and once a
// process makes over 2048 quarks (a media pipeline does) GLib moves to a larger
// table and by design never frees the first one, which readers without locks
// may still hold. GLib has no frame pointers, so no suppression can name that
// block. The checker looks away from the start of the process until the
// libraries have loaded: the executable's own constructors run after theirs.
namespace {
void lookAwayWhileLibrariesLoad() {
  __lsan_disable();
}
__attribute__((constructor)) void lookAgainOnceLibrariesHaveLoaded() {
  __lsan_enable();
}
}  // namespace
__attribute__((section(".preinit_array"),
               used)) static void (*const lookAway)() = lookAwayWhileLibrariesLoad;

// A block that only a library's statics point to is reachable while the
// library is loaded, and taken for a leak once it is unloaded: the software
// GL driver keeps one, is unloaded before the process ends, and every test
// that opens a window then reports it from an unknown module. Nothing is
// unloaded in a checked process: the executable exports this in place of the
// C library's (kit_add_tests).
extern "C" int dlclose(void*) {
  return 0;
}
