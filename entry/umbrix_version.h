#pragma once
// The deliverable's version, as C symbols a host can read without C++.

extern "C" {

// The deliverable's own version number: 1.0.
extern const double UmbrixVersionNumber;
// The kit's version ("100.16.0"), terminated by a zero byte.
extern const unsigned char UmbrixVersionString[];

}  // extern "C"
