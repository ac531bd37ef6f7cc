// Generates Tokenry's constants and token sets from the tables (tables/*.tokens).
//
//   tokenry_generator <output directory> <table>...
//
// Writes under the output directory:
//   include/design-tokens/<stem>.h, src/<stem>.cpp   one pair per type: colors, size,
//       border_radius, border_width, light, dark, font_tokens, and one per token set
//   tests/generated_token_members.h, .cpp            every set with its members and a reader
//       of each colour and dimension through the TokensTheme getter
// <stem> is the type name in snake case (ButtonTokens gives button_tokens);
// design-tokens/CMakeLists.txt derives the same names from the set lines.
//
// A table line is a kind and its fields, separated by spaces; blank lines and
// lines starting with "#" are ignored:
//   palette <name> #RRGGBBAA                 Colors
//   size|radius|width <name> <number>        Size, BorderRadius, BorderWidth
//   semantic <name> <light> <dark>           Light and Dark; each Colors.<member> or #RRGGBBAA
//   text <name> "<value>"                    FontTokens
//   weight <name> regular|medium|semibold|bold
//   number <name> <number>
//   alias <name> <earlier number or alias>
//   set <TypeName> <getter>                  starts a token set; the members below belong to it
//   dimension <name> <number> [<Scale>.<member>]
//   static <name> #RRGGBBAA | Colors.<member>
//   color <name> <semantic name>
//   chain <name> <colour function of the same set>
// Names keep their spelling, except that a C++ keyword gets one trailing
// underscore ("switch" gives switch_()). Every table is read and checked before
// anything is written: a malformed or inconsistent table fails the build with
// the line at fault.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/generators/generator_support.h"

namespace {

using namespace generators;

// Where a line came from, for complaints.
struct Place {
  std::string file;
  int line = 0;

  std::string text() const { return file + ":" + std::to_string(line); }
};

[[noreturn]] void fail(const Place& place, const std::string& message) {
  throw Failure{place.text() + ": " + message};
}

// Files of design-tokens/, written by hand or generated apart from the sets, that a
// set's files must not replace.
const std::set<std::string>& reservedStems() {
  static const std::set<std::string> stems{
      "colors",          "size",      "border_radius",  "border_width",
      "light",           "dark",      "font_tokens",    "tokens_theme",
      "customer_tokens", "hex_color", "color_function", "border_radius_tokens"};
  return stems;
}

// TokensTheme's own members, which no set getter may take.
const std::set<std::string>& reservedGetters() {
  static const std::set<std::string> names{"mode", "withMode", "color", "borderRadius"};
  return names;
}

// A set's own accessors.
const std::set<std::string>& reservedMemberNames() {
  static const std::set<std::string> names{"themeMode", "customerTokens"};
  return names;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream input(text);
  std::vector<std::string> result;
  for (std::string word; input >> word;) {
    result.push_back(word);
  }
  return result;
}

bool isColorLiteral(const std::string& text) {
  static const std::regex literal("#[0-9A-Fa-f]{8}");
  return std::regex_match(text, literal);
}

// Plain decimals only, so that the text is also a valid C++ literal.
bool isNumber(const std::string& text) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  return std::regex_match(text, number);
}

// A value of the primitive scales or of the typography.
struct NumberConstant {
  std::string name;
  std::string text;
  Place place;
};

struct ColorConstant {
  std::string name;
  std::string value;  // #RRGGBBAA or Colors.<member>
  Place place;
};

struct SemanticColor {
  std::string name;
  std::string light;
  std::string dark;
  Place place;
};

enum class FontKind { text, weight, number, alias };

struct FontMember {
  std::string name;
  FontKind kind;
  std::string value;  // the text, weight, number or base member
  Place place;
};

enum class MemberKind { dimension, staticColor, color, chain };

struct SetMember {
  std::string name;
  MemberKind kind;
  std::string value;   // number, literal or Colors.<member>, semantic name, chain target
  std::string source;  // a dimension's Scale.<member>, or empty
  Place place;
};

struct TokenSet {
  std::string typeName;
  std::string getter;
  std::string stem;
  std::vector<SetMember> members;
  Place place;
};

struct Tables {
  std::vector<ColorConstant> palette;
  std::vector<NumberConstant> size;
  std::vector<NumberConstant> radius;
  std::vector<NumberConstant> width;
  std::vector<SemanticColor> semantic;
  std::vector<FontMember> font;
  std::vector<TokenSet> sets;
};

const NumberConstant* findNumber(const std::vector<NumberConstant>& constants,
                                 const std::string& name) {
  for (const NumberConstant& constant : constants) {
    if (constant.name == name) return &constant;
  }
  return nullptr;
}

class TableParser {
 public:
  void parse(const std::string& fileName, std::istream& input) {
    Place place{fileName, 0};
    TokenSet* current = nullptr;  // a set runs to the next set line or the end of its file
    std::string text;
    while (std::getline(input, text)) {
      ++place.line;
      const std::string content = trimmed(text);
      if (content.empty() || content.front() == '#') {
        continue;
      }
      const std::vector<std::string> fields = words(content);
      const std::string& kind = fields.front();
      if (kind == "palette") {
        expectFields(fields, 3, place, "palette <name> #RRGGBBAA");
        expectLiteral(fields[2], place);
        tables_.palette.push_back({name(fields[1], place), fields[2], place});
      } else if (kind == "size" || kind == "radius" || kind == "width") {
        expectFields(fields, 3, place, kind + " <name> <number>");
        expectNumber(fields[2], place);
        auto& scale = kind == "size"     ? tables_.size
                      : kind == "radius" ? tables_.radius
                                         : tables_.width;
        scale.push_back({name(fields[1], place), fields[2], place});
      } else if (kind == "semantic") {
        expectFields(fields, 4, place, "semantic <name> <light> <dark>");
        for (const std::string& colour : {fields[2], fields[3]}) {
          expectColor(colour, place, "a semantic colour");
        }
        tables_.semantic.push_back({name(fields[1], place), fields[2], fields[3], place});
      } else if (kind == "text") {
        parseText(content, place);
      } else if (kind == "weight") {
        expectFields(fields, 3, place, "weight <name> regular|medium|semibold|bold");
        static const std::set<std::string> weights{"regular", "medium", "semibold", "bold"};
        if (weights.count(fields[2]) == 0) {
          fail(place,
               "weight " + inQuotes(fields[2]) + " is not regular, medium, semibold or bold");
        }
        tables_.font.push_back({name(fields[1], place), FontKind::weight, fields[2], place});
      } else if (kind == "number") {
        expectFields(fields, 3, place, "number <name> <number>");
        expectNumber(fields[2], place);
        tables_.font.push_back({name(fields[1], place), FontKind::number, fields[2], place});
      } else if (kind == "alias") {
        expectFields(fields, 3, place, "alias <name> <base member>");
        tables_.font.push_back(
            {name(fields[1], place), FontKind::alias, name(fields[2], place), place});
      } else if (kind == "set") {
        expectFields(fields, 3, place, "set <TypeName> <getter>");
        tables_.sets.push_back(
            {name(fields[1], place), name(fields[2], place), snakeCase(fields[1]), {}, place});
        current = &tables_.sets.back();
      } else if (kind == "dimension" || kind == "static" || kind == "color" || kind == "chain") {
        if (current == nullptr) {
          fail(place, kind + " line comes before any set line of its file");
        }
        current->members.push_back(parseMember(fields, place));
      } else {
        fail(place, "unknown kind " + inQuotes(kind));
      }
    }
  }

  Tables take() { return std::move(tables_); }

 private:
  static void expectFields(const std::vector<std::string>& fields, std::size_t count,
                           const Place& place, const std::string& form) {
    if (fields.size() != count) {
      fail(place, "a " + fields.front() + " line is \"" + form + "\"");
    }
  }

  static void expectLiteral(const std::string& text, const Place& place) {
    if (!isColorLiteral(text)) {
      fail(place, "colour " + inQuotes(text) + " is not #RRGGBBAA");
    }
  }

  static void expectNumber(const std::string& text, const Place& place) {
    if (!isNumber(text)) {
      fail(place, inQuotes(text) + " is not a decimal number");
    }
  }

  // A literal or a palette member (checked once every table is read).
  static void expectColor(const std::string& text, const Place& place, const std::string& what) {
    if (text.rfind("Colors.", 0) == 0) {
      name(text.substr(7), place);
    } else if (!isColorLiteral(text)) {
      fail(place, what + " " + inQuotes(text) + " is neither #RRGGBBAA nor Colors.<member>");
    }
  }

  static std::string name(const std::string& text, const Place& place) {
    if (!isIdentifier(text)) {
      fail(place, "name " + inQuotes(text) + " is not letters, digits and \"_\"");
    }
    return text;
  }

  // text <name> "<value>": the value may hold spaces but nothing that needs escaping.
  void parseText(const std::string& content, const Place& place) {
    static const std::regex line("text[ \t]+([^ \t]+)[ \t]+\"([^\"\\\\]*)\"");
    std::smatch match;
    if (!std::regex_match(content, match, line)) {
      fail(place, "a text line is \"text <name> \\\"<value>\\\"\"");
    }
    for (char c : match[2].str()) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        fail(place,
             "text " + inQuotes(match[2].str()) + " holds a character other than printable ASCII");
      }
    }
    tables_.font.push_back({name(match[1].str(), place), FontKind::text, match[2].str(), place});
  }

  static SetMember parseMember(const std::vector<std::string>& fields, const Place& place) {
    const std::string& kind = fields.front();
    if (kind == "dimension") {
      if (fields.size() != 3 && fields.size() != 4) {
        fail(place, "a dimension line is \"dimension <name> <number> [<Scale>.<member>]\"");
      }
      expectNumber(fields[2], place);
      return {name(fields[1], place), MemberKind::dimension, fields[2],
              fields.size() == 4 ? fields[3] : std::string(), place};
    }
    if (kind == "static") {
      expectFields(fields, 3, place, "static <name> #RRGGBBAA | Colors.<member>");
      if (fields[2].rfind("Colors.", 0) != 0) {
        expectLiteral(fields[2], place);
      }
      expectColor(fields[2], place, "a static colour");
      return {name(fields[1], place), MemberKind::staticColor, fields[2], {}, place};
    }
    expectFields(
        fields, 3, place,
        kind + " <name> <" + (kind == "color" ? "semantic name" : "colour function") + ">");
    return {name(fields[1], place),
            kind == "color" ? MemberKind::color : MemberKind::chain,
            name(fields[2], place),
            {},
            place};
  }

  Tables tables_;
};

// Every name must be declared once in its type, and every reference must reach what it names.
class TableChecker {
 public:
  explicit TableChecker(const Tables& tables) : tables_(tables) {}

  void check() const {
    checkUnique("Colors", tables_.palette);
    checkUnique("Size", tables_.size);
    checkUnique("BorderRadius", tables_.radius);
    checkUnique("BorderWidth", tables_.width);
    checkUnique("the semantic colours", tables_.semantic);
    checkUnique("FontTokens", tables_.font);
    for (const SemanticColor& colour : tables_.semantic) {
      checkPaletteReference(colour.light, colour.place);
      checkPaletteReference(colour.dark, colour.place);
    }
    checkFont();
    checkSets();
  }

 private:
  template <class Constant>
  static void checkUnique(const std::string& owner, const std::vector<Constant>& constants) {
    std::map<std::string, const Place*> seen;
    for (const Constant& constant : constants) {
      const auto [at, inserted] = seen.emplace(memberName(constant.name), &constant.place);
      if (!inserted) {
        fail(constant.place, constant.name + " of " + owner + " repeats " + at->second->text());
      }
    }
  }

  void checkPaletteReference(const std::string& colour, const Place& place) const {
    if (colour.rfind("Colors.", 0) != 0) {
      return;
    }
    const std::string member = colour.substr(7);
    for (const ColorConstant& constant : tables_.palette) {
      if (constant.name == member) return;
    }
    fail(place, colour + " is no palette colour");
  }

  void checkFont() const {
    std::map<std::string, FontKind> earlier;
    for (const FontMember& member : tables_.font) {
      if (member.kind == FontKind::alias) {
        const auto base = earlier.find(member.value);
        if (base == earlier.end() ||
            (base->second != FontKind::number && base->second != FontKind::alias)) {
          fail(member.place, "alias " + member.name + " names " + inQuotes(member.value) +
                                 ", which is no number declared before it");
        }
      }
      earlier.emplace(member.name, member.kind);
    }
  }

  void checkSets() const {
    std::set<std::string> semanticNames;
    for (const SemanticColor& colour : tables_.semantic) {
      semanticNames.insert(colour.name);
    }
    std::map<std::string, const TokenSet*> types;
    std::map<std::string, const TokenSet*> getters;
    for (const TokenSet& set : tables_.sets) {
      if (cppKeywords().count(set.typeName) != 0) {
        fail(set.place, "type name " + set.typeName + " is a C++ keyword");
      }
      if (reservedStems().count(set.stem) != 0) {
        fail(set.place, "type name " + set.typeName + " would write over " + set.stem + ".h");
      }
      if (!types.emplace(set.stem, &set).second) {
        fail(set.place, "set " + set.typeName + " repeats " + types[set.stem]->place.text() +
                            " (file " + set.stem + ".h)");
      }
      const std::string getter = memberName(set.getter);
      if (reservedGetters().count(getter) != 0) {
        fail(set.place, "getter " + getter + " is one of TokensTheme's own members");
      }
      if (!getters.emplace(getter, &set).second) {
        fail(set.place, "getter " + getter + " repeats " + getters[getter]->place.text());
      }
      if (set.members.empty()) {
        fail(set.place, "set " + set.typeName + " has no member");
      }
      checkMembers(set, semanticNames);
    }
  }

  void checkMembers(const TokenSet& set, const std::set<std::string>& semanticNames) const {
    std::map<std::string, const SetMember*> members;
    for (const SetMember& member : set.members) {
      const std::string name = memberName(member.name);
      if (reservedMemberNames().count(name) != 0 || name == set.typeName) {
        fail(member.place, "member " + name + " would hide the set's own " + name);
      }
      if (!members.emplace(name, &member).second) {
        fail(member.place,
             "member " + name + " of " + set.typeName + " repeats " + members[name]->place.text());
      }
    }
    for (const SetMember& member : set.members) {
      switch (member.kind) {
        case MemberKind::dimension:
          checkDimension(member);
          break;
        case MemberKind::staticColor:
          checkPaletteReference(member.value, member.place);
          break;
        case MemberKind::color:
          if (semanticNames.count(member.value) == 0) {
            fail(member.place, "colour " + member.name + ": " + inQuotes(member.value) +
                                   " is no semantic colour");
          }
          break;
        case MemberKind::chain: {
          const auto target = members.find(memberName(member.value));
          if (target == members.end() || target->second->kind != MemberKind::color) {
            fail(member.place, "chain " + member.name + ": " + inQuotes(member.value) +
                                   " is no colour function of " + set.typeName);
          }
          break;
        }
      }
    }
  }

  // A dimension copied from a scale must state the scale's value.
  void checkDimension(const SetMember& member) const {
    if (member.source.empty()) {
      return;
    }
    const auto dot = member.source.find('.');
    const std::string scaleName = member.source.substr(0, dot);
    const std::vector<NumberConstant>* scale = scaleName == "Size"           ? &tables_.size
                                               : scaleName == "BorderRadius" ? &tables_.radius
                                               : scaleName == "BorderWidth"  ? &tables_.width
                                                                             : nullptr;
    const NumberConstant* source = scale != nullptr && dot != std::string::npos
                                       ? findNumber(*scale, member.source.substr(dot + 1))
                                       : nullptr;
    if (source == nullptr) {
      fail(member.place, "dimension " + member.name + ": " + inQuotes(member.source) +
                             " is no member of Size, BorderRadius or BorderWidth");
    }
    if (std::strtod(source->text.c_str(), nullptr) != std::strtod(member.value.c_str(), nullptr)) {
      fail(member.place, "dimension " + member.name + " is " + member.value + " but " +
                             member.source + " is " + source->text);
    }
  }

  const Tables& tables_;
};

const char* const kBanner = "// Generated from design-tokens/tables: do not edit.\n";

// A table reference as C++: Colors.colorWhite gives Colors::colorWhite().
std::string reference(const std::string& tableReference) {
  const auto dot = tableReference.find('.');
  return tableReference.substr(0, dot) + "::" + memberName(tableReference.substr(dot + 1)) + "()";
}

// How a colour constant is made on first read: a copy of its palette colour, or its literal
// parsed.
std::string colorInitializer(const std::string& value) {
  return value.front() == '#' ? "colorFromHex(" + inQuotes(value) + ")" : reference(value);
}

std::string onceMade(const std::string& type, const std::string& initializer) {
  return "  static const " + type + " value = " + initializer + ";\n  return value;\n";
}

struct GeneratedFile {
  std::string stem;
  std::string header;
  std::string source;
};

std::string headerStart(const std::vector<std::string>& includes) {
  std::string text = std::string(kBanner) + "#pragma once\n\n";
  for (const std::string& include : includes) {
    text += include.empty() ? "\n" : "#include " + include + "\n";
  }
  return text + "\nnamespace tokenry {\n\n";
}

std::string sourceStart(const std::string& stem, const std::vector<std::string>& includes) {
  std::string text = std::string(kBanner) + "#include \"design-tokens/" + stem + ".h\"\n\n";
  for (const std::string& include : includes) {
    text += include.empty() ? "\n" : "#include " + include + "\n";
  }
  return text + "\nnamespace tokenry {\n";
}

const char* const kEnd = "\n}  // namespace tokenry\n";

// Palette colours: a class of constants only.
GeneratedFile colorsFile(const std::vector<ColorConstant>& palette) {
  GeneratedFile file{"colors", headerStart({"\"platform/graphics/color.h\""}), {}};
  file.header +=
      "// The palette, each colour made once from its literal.\nclass Colors {\n public:\n"
      "  Colors() = delete;\n\n";
  file.source = sourceStart("colors", {"\"design-tokens/hex_color.h\""});
  for (const ColorConstant& colour : palette) {
    const std::string member = memberName(colour.name);
    file.header += "  static const platform::Color& " + member + "();  // " + colour.value + "\n";
    file.source += "\nconst platform::Color& Colors::" + member + "() {\n" +
                   onceMade("platform::Color", colorInitializer(colour.value)) + "}\n";
  }
  file.header += "};\n" + std::string(kEnd);
  file.source += kEnd;
  return file;
}

GeneratedFile scaleFile(const std::string& typeName, const std::string& purpose,
                        const std::vector<NumberConstant>& scale) {
  const std::string stem = snakeCase(typeName);
  GeneratedFile file{stem, headerStart({}), sourceStart(stem, {})};
  file.header += "// " + purpose + ", in points.\nclass " + typeName + " {\n public:\n  " +
                 typeName + "() = delete;\n\n";
  for (const NumberConstant& constant : scale) {
    const std::string member = memberName(constant.name);
    file.header += "  static double " + member + "();  // " + constant.text + "\n";
    file.source += "\ndouble " + typeName + "::" + member + "() {\n" +
                   onceMade("double", constant.text) + "}\n";
  }
  file.header += "};\n" + std::string(kEnd);
  file.source += kEnd;
  return file;
}

// Light or Dark: the semantic colours of one mode and the table of them by name.
GeneratedFile semanticFile(const std::string& typeName, const std::vector<SemanticColor>& colours,
                           bool dark) {
  const std::string stem = snakeCase(typeName);
  GeneratedFile file{
      stem, headerStart({"<string>", "<unordered_map>", "", "\"platform/graphics/color.h\""}),
      sourceStart(stem, {"\"design-tokens/colors.h\"", "\"design-tokens/hex_color.h\""})};
  file.header += "// The semantic colours of " + std::string(dark ? "dark" : "light") +
                 " mode, each made once.\nclass " + typeName + " {\n public:\n  " + typeName +
                 "() = delete;\n\n";
  std::string table;
  for (const SemanticColor& colour : colours) {
    const std::string& value = dark ? colour.dark : colour.light;
    const std::string member = memberName(colour.name);
    file.header += "  static const platform::Color& " + member + "();  // " + value + "\n";
    file.source += "\nconst platform::Color& " + typeName + "::" + member + "() {\n" +
                   onceMade("platform::Color", colorInitializer(value)) + "}\n";
    table += "      {" + inQuotes(colour.name) + ", " + member + "()},\n";
  }
  file.header +=
      "\n  // Every colour above under its name.\n"
      "  static const std::unordered_map<std::string, platform::Color>& allColors();\n};\n" +
      std::string(kEnd);
  file.source += "\nconst std::unordered_map<std::string, platform::Color>& " + typeName +
                 "::allColors() {\n  static const std::unordered_map<std::string, "
                 "platform::Color> table{\n" +
                 table + "  };\n  return table;\n}\n" + kEnd;
  return file;
}

GeneratedFile fontFile(const std::vector<FontMember>& members) {
  GeneratedFile file{"font_tokens",
                     headerStart({"<string_view>", "", "\"platform/graphics/font_weight.h\""}),
                     sourceStart("font_tokens", {})};
  file.header +=
      "// The typography: families, weights, sizes and line heights, and the text styles.\n"
      "class FontTokens {\n public:\n  FontTokens() = delete;\n\n";
  for (const FontMember& font : members) {
    const std::string member = memberName(font.name);
    switch (font.kind) {
      case FontKind::text:
        file.header +=
            "  static std::string_view " + member + "();  // " + inQuotes(font.value) + "\n";
        file.source += "\nstd::string_view FontTokens::" + member + "() { return " +
                       inQuotes(font.value) + "; }\n";
        break;
      case FontKind::weight:
        file.header += "  static platform::FontWeight " + member + "();  // " + font.value + "\n";
        file.source += "\nplatform::FontWeight FontTokens::" + member + "() {\n" +
                       onceMade("platform::FontWeight", "platform::FontWeight::" + font.value) +
                       "}\n";
        break;
      case FontKind::number:
      case FontKind::alias: {
        const bool alias = font.kind == FontKind::alias;
        file.header += "  static double " + member + "();  // " + font.value + "\n";
        file.source += "\ndouble FontTokens::" + member + "() {\n" +
                       onceMade("double", alias ? memberName(font.value) + "()" : font.value) +
                       "}\n";
        break;
      }
    }
  }
  file.header += "};\n" + std::string(kEnd);
  file.source += kEnd;
  return file;
}

GeneratedFile setFile(const TokenSet& set) {
  const std::string& type = set.typeName;
  GeneratedFile file{
      set.stem,
      headerStart({"\"design-tokens/customer_tokens.h\"", "\"platform/graphics/color.h\"",
                   "\"public-api/theme.h\""}),
      sourceStart(
          set.stem,
          {"<utility>", "", "\"design-tokens/border_radius.h\"", "\"design-tokens/border_width.h\"",
           "\"design-tokens/color_function.h\"", "\"design-tokens/colors.h\"",
           "\"design-tokens/dark.h\"", "\"design-tokens/hex_color.h\"", "\"design-tokens/light.h\"",
           "\"design-tokens/size.h\"", "\"design-tokens/tokens_theme.h\"",
           "\"platform/coding/raw_value.h\""})};
  file.header += "// Made anew by TokensTheme::" + memberName(set.getter) +
                 "(). Dimensions and static colours are made once; colour\n"
                 "// functions resolve their colour on every call.\nclass " +
                 type + " {\n public:\n  " + type +
                 "(portica::ThemeMode themeMode, CustomerTokens customerTokens);\n\n"
                 "  portica::ThemeMode themeMode() const;\n"
                 "  const CustomerTokens& customerTokens() const;\n\n";
  file.source += "\n" + type + "::" + type +
                 "(portica::ThemeMode themeMode, CustomerTokens customerTokens)\n"
                 "    : themeMode_(themeMode), customerTokens_(std::move(customerTokens)) {}\n\n"
                 "portica::ThemeMode " +
                 type +
                 "::themeMode() const { return themeMode_; }\n\n"
                 "const CustomerTokens& " +
                 type +
                 "::customerTokens() const { return "
                 "customerTokens_; }\n\n" +
                 type + " TokensTheme::" + memberName(set.getter) + "() const { return " + type +
                 "(mode(), customerTokens_); }\n";
  for (const SetMember& member : set.members) {
    const std::string name = memberName(member.name);
    switch (member.kind) {
      case MemberKind::dimension:
        file.header += "  static double " + name + "();  // " + member.value +
                       (member.source.empty() ? "" : ", " + member.source) + "\n";
        file.source +=
            "\ndouble " + type + "::" + name + "() {\n" +
            onceMade("double", member.source.empty() ? member.value : reference(member.source)) +
            "}\n";
        break;
      case MemberKind::staticColor:
        file.header += "  static const platform::Color& " + name + "();  // " + member.value + "\n";
        file.source += "\nconst platform::Color& " + type + "::" + name + "() {\n" +
                       onceMade("platform::Color", colorInitializer(member.value)) + "}\n";
        break;
      case MemberKind::color: {
        const std::string semantic = memberName(member.value);
        file.header += "  platform::Color " + name + "() const;  // " + member.value + "\n";
        file.source += "\nplatform::Color " + type + "::" + name +
                       "() const {\n  constexpr auto token = "
                       "platform::fromRawValue<portica::ColorTokens>(" +
                       inQuotes(member.value) +
                       ");\n  return resolveColor(token, Light::" + semantic +
                       ", Dark::" + semantic + ", themeMode_, customerTokens_);\n}\n";
        break;
      }
      case MemberKind::chain:
        file.header += "  platform::Color " + name + "() const;  // as " + member.value + "()\n";
        file.source += "\nplatform::Color " + type + "::" + name + "() const { return " +
                       memberName(member.value) + "(); }\n";
        break;
    }
  }
  file.header +=
      "\n private:\n  portica::ThemeMode themeMode_;\n  CustomerTokens customerTokens_;\n};\n" +
      std::string(kEnd);
  file.source += kEnd;
  return file;
}

std::string membersHeader() {
  return std::string(kBanner) +
         "#pragma once\n\n#include <string_view>\n#include <vector>\n\n"
         "#include \"design-tokens/tokens_theme.h\"\n#include \"platform/graphics/color.h\"\n\n"
         "namespace tokenry::generated {\n\n"
         "enum class MemberKind { dimension, staticColor, color, chain };\n\n"
         "// One member of a set as its table gives it.\n"
         "struct TokenMember {\n"
         "  std::string_view name;\n"
         "  MemberKind kind;\n"
         "  // dimension: its number; static colour: its literal or Colors.<member>; colour\n"
         "  // function: its semantic name; chain: the colour function it calls.\n"
         "  std::string_view value;\n"
         "  // A dimension's Scale.<member>, or empty.\n"
         "  std::string_view source;\n"
         "  // Colours (static ones too) read through the theme's getter; null for dimensions.\n"
         "  platform::Color (*color)(const TokensTheme& theme);\n"
         "  // Dimensions; null for colours.\n"
         "  double (*dimension)();\n"
         "};\n\n"
         "struct TokenSetMembers {\n"
         "  std::string_view getter;\n"
         "  std::string_view typeName;\n"
         "  std::vector<TokenMember> members;\n"
         "};\n\n"
         "// Every set of the tables with its members, in table order.\n"
         "const std::vector<TokenSetMembers>& tokenSets();\n\n"
         "}  // namespace tokenry::generated\n";
}

std::string membersSource(const std::vector<TokenSet>& sets) {
  static const std::map<MemberKind, std::string> kinds{{MemberKind::dimension, "dimension"},
                                                       {MemberKind::staticColor, "staticColor"},
                                                       {MemberKind::color, "color"},
                                                       {MemberKind::chain, "chain"}};
  std::string text = std::string(kBanner) + "#include \"generated_token_members.h\"\n\n";
  for (const TokenSet& set : sets) {
    text += "#include \"design-tokens/" + set.stem + ".h\"\n";
  }
  text +=
      "\nnamespace tokenry::generated {\n\nconst std::vector<TokenSetMembers>& tokenSets() {\n"
      "  static const std::vector<TokenSetMembers> sets{\n";
  for (const TokenSet& set : sets) {
    const std::string getter = memberName(set.getter);
    text += "      {" + inQuotes(getter) + ",\n       " + inQuotes(set.typeName) + ",\n       {\n";
    for (const SetMember& member : set.members) {
      const std::string name = memberName(member.name);
      std::string color = "nullptr";
      std::string dimension = "nullptr";
      if (member.kind == MemberKind::dimension) {
        dimension = "&" + set.typeName + "::" + name;
      } else if (member.kind == MemberKind::staticColor) {
        color = "[](const TokensTheme&) { return " + set.typeName + "::" + name + "(); }";
      } else {
        color = "[](const TokensTheme& theme) { return theme." + getter + "()." + name + "(); }";
      }
      text += "           {" + inQuotes(name) + ", MemberKind::" + kinds.at(member.kind) + ", " +
              inQuotes(member.value) + ", " + inQuotes(member.source) + ", " + color + ", " +
              dimension + "},\n";
    }
    text += "       }},\n";
  }
  text += "  };\n  return sets;\n}\n\n}  // namespace tokenry::generated\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " <output directory> <table>...\n";
    return 2;
  }
  try {
    TableParser parser;
    for (int i = 2; i < argc; ++i) {
      std::ifstream input(argv[i]);
      if (!input) {
        throw Failure{std::string("cannot read ") + argv[i]};
      }
      parser.parse(argv[i], input);
    }
    const Tables tables = parser.take();
    TableChecker(tables).check();

    std::vector<GeneratedFile> files{
        colorsFile(tables.palette),
        scaleFile("Size", "The spacing and size scale", tables.size),
        scaleFile("BorderRadius", "The corner-radius scale", tables.radius),
        scaleFile("BorderWidth", "The border-width scale", tables.width),
        semanticFile("Light", tables.semantic, false),
        semanticFile("Dark", tables.semantic, true),
        fontFile(tables.font)};
    for (const TokenSet& set : tables.sets) {
      files.push_back(setFile(set));
    }
    const std::filesystem::path outputDirectory(argv[1]);
    for (const GeneratedFile& file : files) {
      writeFile(outputDirectory / "include" / "design-tokens" / (file.stem + ".h"), file.header);
      writeFile(outputDirectory / "src" / (file.stem + ".cpp"), file.source);
    }
    writeFile(outputDirectory / "tests" / "generated_token_members.h", membersHeader());
    writeFile(outputDirectory / "tests" / "generated_token_members.cpp",
              membersSource(tables.sets));
  } catch (const Failure& failure) {
    std::cerr << "tokenry_generator: " << failure.message << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "tokenry_generator: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
