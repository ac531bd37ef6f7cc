#pragma once
// What the build's code generators (the translation-key and design-token
// generators) share: how a name becomes C++, the file names they write, and
// how they write them. Header-only; each generator is a single host tool.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace generators {

// A table or list the generator refuses; the message says where and why.
struct Failure {
  std::string message;
};

inline const std::set<std::string>& cppKeywords() {
  static const std::set<std::string> keywords{"alignas",       "alignof",     "and",
                                              "and_eq",        "asm",         "auto",
                                              "bitand",        "bitor",       "bool",
                                              "break",         "case",        "catch",
                                              "char",          "char8_t",     "char16_t",
                                              "char32_t",      "class",       "compl",
                                              "concept",       "const",       "consteval",
                                              "constexpr",     "constinit",   "const_cast",
                                              "continue",      "co_await",    "co_return",
                                              "co_yield",      "decltype",    "default",
                                              "delete",        "do",          "double",
                                              "dynamic_cast",  "else",        "enum",
                                              "explicit",      "export",      "extern",
                                              "false",         "float",       "for",
                                              "friend",        "goto",        "if",
                                              "inline",        "int",         "long",
                                              "mutable",       "namespace",   "new",
                                              "noexcept",      "not",         "not_eq",
                                              "nullptr",       "operator",    "or",
                                              "or_eq",         "private",     "protected",
                                              "public",        "register",    "reinterpret_cast",
                                              "requires",      "return",      "short",
                                              "signed",        "sizeof",      "static",
                                              "static_assert", "static_cast", "struct",
                                              "switch",        "template",    "this",
                                              "thread_local",  "throw",       "true",
                                              "try",           "typedef",     "typeid",
                                              "typename",      "union",       "unsigned",
                                              "using",         "virtual",     "void",
                                              "volatile",      "wchar_t",     "while",
                                              "xor",           "xor_eq"};
  return keywords;
}

inline std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

// Letters, digits and "_", not starting with a digit, and none of the
// spellings reserved to the implementation.
inline bool isIdentifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) {
    return false;
  }
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      return false;
    }
  }
  return text.find("__") == std::string::npos &&
         !(text.size() > 1 && text[0] == '_' && std::isupper(static_cast<unsigned char>(text[1])));
}

// A name as a C++ member: a keyword gets one trailing underscore
// ("default" gives default_, "switch" gives switch_).
inline std::string memberName(const std::string& name) {
  return cppKeywords().count(name) != 0 ? name + "_" : name;
}

// A type name as a file stem: CommonTranslations gives common_translations.
// The CMake files derive the same stems with the same rule.
inline std::string snakeCase(const std::string& typeName) {
  std::string stem;
  for (std::size_t i = 0; i < typeName.size(); ++i) {
    const auto c = static_cast<unsigned char>(typeName[i]);
    if (i > 0 && std::isupper(c) &&
        (std::islower(static_cast<unsigned char>(typeName[i - 1])) ||
         std::isdigit(static_cast<unsigned char>(typeName[i - 1])))) {
      stem += '_';
    }
    stem += static_cast<char>(std::tolower(c));
  }
  return stem;
}

inline std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  file.close();
  if (!file) {
    throw Failure{"cannot write " + path.string()};
  }
}

}  // namespace generators
