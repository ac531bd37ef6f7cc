// GLib is not built with the thread sanitizer, so the locks inside its main
// context are invisible to it: handing work to the main loop from another
// thread then looks like a race in GLib's own allocations and wake-up file
// descriptor. fontconfig and Pango, likewise uninstrumented, load fonts on
// threads of their own under their own locks. Only reports raised from
// inside these libraries are silenced.
//
// Neither is the standard library: the reference count of an exception
// shared through std::exception_ptr is atomic there, but the sanitizer sees
// the last release on one thread destroy the exception another thread read
// earlier (log records carry their error to the log and upload queues).
//
// The web engine (WebKitGTK, its JavaScriptCore, and GObject below them) is
// not instrumented either: its allocator, its locks (WTF's parking lot) and
// its IPC threads hand memory between threads in ways the sanitizer cannot
// see, and its garbage collector suspends threads with a signal whose
// handler leaves errno changed. Reports with the engine in either stack are
// silenced (the racing access is mostly the allocator's free or malloc,
// called from the engine, so only the whole stack names it); our callbacks
// from the engine run on the main thread, where nothing of ours races.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libglib-2.0.so\n"
         "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "race:std::__exception_ptr::exception_ptr::_M_release\n"
         "race:libjavascriptcoregtk-6.0.so\n"
         "race:libwebkitgtk-6.0.so\n"
         "race:libgobject-2.0.so\n"
         "signal:libjavascriptcoregtk-6.0.so\n";
}
