#pragma once
// The running process: its environment, name and the user's language
// preferences.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProcessInfo {
 public:
  // A snapshot of the whole environment.
  static std::map<std::string, std::string> environment();
  // The variable's value (also when empty), or nullopt when it is not set.
  static std::optional<std::string> environmentValue(const std::string& name);
  // The executable's file name.
  static std::string processName();
  // The running executable's path.
  static std::filesystem::path executablePath();
  // The user's languages, most preferred first, as identifiers such as
  // "fr_CA" or "en": from LANGUAGE, then LC_ALL, LC_MESSAGES and LANG; the
  // C and POSIX locales name no language. Empty when nothing names one.
  static std::vector<std::string> preferredLanguages();
  // The locale in force, as an identifier such as "fr_CA": from LC_ALL, then
  // LC_MESSAGES and LANG (the first that is set and not empty), without its
  // encoding and modifier. The C and POSIX locales, and no locale at all,
  // are "en_US".
  static std::string currentLocaleIdentifier();
};

}  // namespace platform
