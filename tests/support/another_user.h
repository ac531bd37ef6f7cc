#pragma once
// Files and folders of another user, which only root can make: the user to
// give them to, and the cases of a table a run without root could not make,
// named in the skip the test ends with:
//
//   kit::testing::NotMadeWithoutRoot notMade;
//   for (const auto& test : cases) {
//     if (!test.made) { notMade.add(test.what); continue; }
//     ...
//   }
//   if (notMade) GTEST_SKIP() << notMade;

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace kit::testing {

// A user other than the effective one.
inline uid_t someoneElse() {
  return ::geteuid() == 65534 ? 65533 : 65534;
}

// Gives the file or folder to someoneElse(); false where that is not
// allowed (without root).
inline bool giveAway(const std::filesystem::path& path) {
  return ::chown(path.c_str(), someoneElse(), someoneElse()) == 0;
}

class NotMadeWithoutRoot {
 public:
  void add(const std::string& what) { names_ += (names_.empty() ? "" : "; ") + what; }
  // Whether any case was not made.
  explicit operator bool() const { return !names_.empty(); }

  friend std::ostream& operator<<(std::ostream& out, const NotMadeWithoutRoot& notMade) {
    return out << "not made without root: " << notMade.names_;
  }

 private:
  std::string names_;
};

}  // namespace kit::testing
