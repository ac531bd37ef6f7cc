/*
 * Answers questions about the running process from its environment variables and from Linux's
 * /proc. The language and locale queries share two steps: localeInForce picks the variable that
 * counts, and languageOf strips its value down to a language or finds that it names none.
 */
#include "platform/environment/process_info.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

extern char** environ;

namespace platform {
namespace {

// "fr_CA.UTF-8@euro" -> "fr_CA"; "C" and "POSIX" name no language.
std::optional<std::string> languageOf(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
  return locale;
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::optional<std::string> localeInForce() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return std::nullopt;
}

}  // namespace

std::map<std::string, std::string> ProcessInfo::environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Splits at the first equals sign, so a value may contain more of them: "A=b=c" gives "A" and
    // "b=c".
    const auto equals = text.find('=');
    if (equals == std::string::npos) continue;
    variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return variables;
}

std::optional<std::string> ProcessInfo::environmentValue(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return std::string(value);
  return std::nullopt;
}

std::string ProcessInfo::processName() {
  const auto path = executablePath();
  if (!path.empty()) return path.filename().string();
  // Used when the link in /proc cannot be read; glibc sets this name from the program's first
  // argument.
  return program_invocation_short_name;
}

std::filesystem::path ProcessInfo::executablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::vector<std::string> ProcessInfo::preferredLanguages() {
  std::vector<std::string> languages;
  auto add = [&languages](const std::string& locale) {
    if (auto language = languageOf(locale)) {
      for (const auto& known : languages) {
        // Leaves only the lambda. A repeated language keeps its first, more preferred place.
        if (known == *language) return;
      }
      languages.push_back(*language);
    }
  };
  // LANGUAGE lists several, but only counts when a locale is in force at all.
  const auto locale = localeInForce();
  // Under "C.UTF-8" the list stays empty even when LANGUAGE is set.
  if (!locale || !languageOf(*locale)) return languages;
  if (auto list = environmentValue("LANGUAGE")) {
    std::stringstream stream(*list);
    std::string item;
    while (std::getline(stream, item, ':')) add(item);
  }
  // Added last, as the least preferred: "pt_BR:pt" with "en_US.UTF-8" gives pt_BR, pt, en_US.
  add(*locale);
  return languages;
}

std::string ProcessInfo::currentLocaleIdentifier() {
  const auto locale = localeInForce();
  if (!locale) return "en_US";
  // Covers a locale that is set but names no language, such as "POSIX".
  return languageOf(*locale).value_or("en_US");
}

}  // namespace platform
