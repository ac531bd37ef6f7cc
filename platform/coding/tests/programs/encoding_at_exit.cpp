// Encodes while the process or a thread exits, at the point its argument
// names, and exits 0 only if every encoding wrote the text expected:
//   static-destructor   in a static object's destructor
//   atexit-handler      in a function given to std::atexit
//   thread-local        in the destructor of a thread_local made before the
//                       thread's first encoding, on a thread and on the main
//                       thread
//   first-at-exit       a thread's first encoding in a thread_local's
//                       destructor, the main thread's in an atexit handler
// In the others each thread encodes first, so it has memory kept when it
// exits.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/coding/coding.h"

namespace {

// Enough strings to fill several of the encoder's blocks and its text.
std::vector<std::string> document() {
  return std::vector<std::string>(500, "front of the document");
}

std::string expectedText() {
  std::string text = "[";
  for (int i = 0; i < 500; ++i)
    text += i == 0 ? "\"front of the document\"" : ",\"front of the document\"";
  return text + "]";
}

void encodeAndCheck(std::string_view where) {
  if (platform::JSONEncoder().encodeToString(document()) != expectedText()) {
    std::fprintf(stderr, "wrong text encoded in %.*s\n", static_cast<int>(where.size()),
                 where.data());
    std::_Exit(2);
  }
}

struct EncodesWhenDestroyed {
  const char* where;
  ~EncodesWhenDestroyed() { encodeAndCheck(where); }
};

void encodeInAThreadLocalsDestructor(const char* where) {
  thread_local EncodesWhenDestroyed encodes{where};
  (void)encodes;
  encodeAndCheck("the thread's first encoding");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view point = argc == 2 ? argv[1] : "";
  if (point == "static-destructor") {
    static EncodesWhenDestroyed encodes{"a static destructor"};
    (void)encodes;
  } else if (point == "atexit-handler") {
    std::atexit([] { encodeAndCheck("an atexit handler"); });
  } else if (point == "thread-local") {
    std::thread(encodeInAThreadLocalsDestructor, "a thread's thread-local destructor").join();
    encodeInAThreadLocalsDestructor("the main thread's thread-local destructor");
    return 0;
  } else if (point == "first-at-exit") {
    std::thread([] {
      thread_local EncodesWhenDestroyed encodes{"a thread's only encoding, at its exit"};
      (void)encodes;
    }).join();
    std::atexit([] { encodeAndCheck("the main thread's only encoding, in an atexit handler"); });
    return 0;
  } else {
    std::fprintf(stderr,
                 "usage: encoding_at_exit "
                 "static-destructor|atexit-handler|thread-local|first-at-exit\n");
    return 64;
  }
  encodeAndCheck("main");
  return 0;
}
