// GLib is not built with the thread sanitizer, so the locks inside its main
// context are invisible to it: handing work to the main loop from another
// thread then looks like a race in GLib's own allocations and wake-up file
// descriptor. fontconfig and Pango, likewise uninstrumented, load fonts on
// threads of their own under their own locks. Only reports raised from
// inside these libraries are silenced.
//
// GObject's type system takes its own recursive lock again when a type is
// first registered (the network monitor's, on a run's thread): the
// sanitizer cannot see that the lock is recursive.
//
// Neither is the standard library: the reference count of an exception
// shared through std::exception_ptr is atomic there, but the sanitizer sees
// the last release on one thread destroy the exception another thread read
// earlier (log records carry their error to the log and upload queues).
// When the last reference is an exception_ptr's, its release is named. When
// it is the catch block's own (an error logged from inside the block, read
// by the log queue before the block ends), the exception is destroyed by a
// function the library does not export, which no suppression can name: the
// readers are named instead, the helpers that only ever read an error.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libglib-2.0.so\n"
         "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "mutex:g_type_add_interface_static\n"
         "race:std::__exception_ptr::exception_ptr::_M_release\n"
         "race:core::errorObject\n"
         "race:core::errorDescription\n"
         "race:core::unqualifiedTypeName\n";
}

// The other libraries the tests reach are uninstrumented too and hand data
// between their own threads through atomics the sanitizer cannot see: GIO's
// D-Bus worker, GStreamer's pipeline threads and the libav decoders' frame
// threads, OpenSSL's shared sessions, and the test server's HTTP library,
// whose function-local statics are checked inline. What they read and write
// through the C library is not checked, and no report is raised from inside
// them; their locks still order what the kit's own code does around them
// (silencing them as GLib is, locks too, hides that ordering and makes the
// kit's callbacks look racy).
extern "C" const char* __tsan_default_options() {
  return "ignore_noninstrumented_modules=1";
}
