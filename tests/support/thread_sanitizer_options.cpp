// GLib is not built with the thread sanitizer, so the locks inside its main
// context are invisible to it: handing work to the main loop from another
// thread then looks like a race in GLib's own allocations and wake-up file
// descriptor. fontconfig and Pango, likewise uninstrumented, load fonts on
// threads of their own under their own locks. The web engine (WebKitGTK and
// its JavaScript engine) is not instrumented either: its threads hand work
// over through its own parking lots and allocator, whose locks the sanitizer
// cannot see, and it lets GObject (uninstrumented too) drop the signal
// handlers of its objects on those threads. Only reports raised from inside
// these libraries are silenced.
//
// Neither is the standard library: the reference count of an exception
// shared through std::exception_ptr is atomic there, but the sanitizer sees
// the last release on one thread destroy the exception another thread read
// earlier (log records carry their error to the log and upload queues).
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libglib-2.0.so\n"
         "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "called_from_lib:libwebkitgtk-6.0.so\n"
         "called_from_lib:libjavascriptcoregtk-6.0.so\n"
         "race:g_signal_handlers_destroy\n"
         "race:std::__exception_ptr::exception_ptr::_M_release\n";
}
