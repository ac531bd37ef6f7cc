// Loaded into a virtual X server (LD_PRELOAD): its monotonic clock reads 0
// for good, so every input event it sends carries the time 0, as some
// virtual keyboards stamp their keys. Other clocks read as they are.

#include <dlfcn.h>
#include <time.h>

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
  if (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW) {
    time->tv_sec = 0;
    time->tv_nsec = 0;
    return 0;
  }
  using ClockGettime = int (*)(clockid_t, struct timespec*);
  static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  return real(clock, time);
}
