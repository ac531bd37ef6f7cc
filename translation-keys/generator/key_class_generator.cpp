// Generates the translation-key classes from the key list (translation_keys.txt).
//
//   lingoset_keygen <key list> <output directory>
//
// Writes under the output directory:
//   include/translation-keys/<stem>.h    one header per root class with its nested node classes
//   src/<stem>.cpp                       their getters
//   tests/generated_key_reads.h, .cpp    every key with the getter chain that reads it
// <stem> is the root class name in snake case (CommonTranslations gives common_translations);
// translation-keys/CMakeLists.txt derives the same names from the root lines.
//
// Naming: a getter is named exactly as its segment, except that a C++ keyword gets one
// trailing underscore ("default" gives default_()); the class of an inner node is its
// segment in upper camel case. The list is checked before anything is written: a
// malformed or ambiguous list fails the build with the line at fault.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/generators/generator_support.h"

namespace {

using namespace generators;

struct KeyNode {
  std::string segment;
  std::string path;
  std::string className;  // empty for a leaf
  bool isLeaf = false;
  int line = 0;
  std::vector<std::unique_ptr<KeyNode>> children;
};

struct Tree {
  std::unique_ptr<KeyNode> root;
  std::string fileStem;
};

// Members that every key class already has through Node, or a root through its own API.
const std::set<std::string>& reservedMemberNames() {
  static const std::set<std::string> names{
      "node",          "module",           "create",        "child",
      "leaf",          "translation",      "resolveModule", "keyPath",
      "requireSource", "shared_from_this", "weak_from_this"};
  return names;
}

// Names the generated code refers to inside the key classes.
const std::set<std::string>& reservedClassNames() {
  static const std::set<std::string> names{"Node", "ModuleTranslationsProtocol"};
  return names;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string upperCamel(const std::string& segment) {
  std::string name;
  for (std::string part : split(segment, '_')) {
    if (part.empty()) {
      throw Failure{"segment " + inQuotes(segment) +
                    " gives no class name: empty part between \"_\""};
    }
    part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    name += part;
  }
  return name;
}

class KeyListParser {
 public:
  explicit KeyListParser(std::string fileName) : fileName_(std::move(fileName)) {}

  std::vector<Tree> parse(std::istream& input) {
    std::string text;
    while (std::getline(input, text)) {
      ++line_;
      const std::string content = trimmed(text);
      if (content.empty() || content.front() == '#') {
        continue;
      }
      if (content == "root" || content.rfind("root ", 0) == 0) {
        parseRoot(content);
      } else {
        parseKey(content);
      }
    }
    if (trees_.empty()) {
      fail("the list holds no root line");
    }
    for (const Tree& tree : trees_) {
      if (tree.root->children.empty()) {
        fail("root " + inQuotes(tree.root->segment) + " has no key", tree.root->line);
      }
      checkNames(*tree.root);
    }
    return std::move(trees_);
  }

 private:
  [[noreturn]] void fail(const std::string& message, int line = 0) const {
    throw Failure{fileName_ + ":" + std::to_string(line != 0 ? line : line_) + ": " + message};
  }

  void parseRoot(const std::string& content) {
    std::istringstream words(content);
    std::string keyword;
    std::string segment;
    std::string className;
    std::string extra;
    words >> keyword >> segment >> className;
    if (className.empty() || (words >> extra)) {
      fail("a root line is \"root <segment> <ClassName>\"");
    }
    if (!isIdentifier(segment)) {
      fail("root segment " + inQuotes(segment) + " is not letters, digits and \"_\"");
    }
    if (!isIdentifier(className) || reservedClassNames().count(className) != 0 ||
        cppKeywords().count(className) != 0) {
      fail("root class name " + inQuotes(className) + " cannot be used");
    }
    for (const Tree& tree : trees_) {
      if (tree.root->segment == segment || tree.root->className == className) {
        fail("root " + inQuotes(segment) + " " + className + " repeats the root of line " +
             std::to_string(tree.root->line));
      }
    }
    auto root = std::make_unique<KeyNode>();
    root->segment = segment;
    root->path = segment;
    root->className = className;
    root->line = line_;
    trees_.push_back(Tree{std::move(root), snakeCase(className)});
  }

  void parseKey(const std::string& key) {
    if (trees_.empty()) {
      fail("key " + inQuotes(key) + " comes before any root line");
    }
    KeyNode* node = trees_.back().root.get();
    const std::vector<std::string> segments = split(key, '.');
    if (segments.size() < 2 || segments.front() != node->segment) {
      fail("key " + inQuotes(key) + " does not begin with " + inQuotes(node->segment + "."));
    }
    for (std::size_t i = 1; i < segments.size(); ++i) {
      const std::string& segment = segments[i];
      if (!isIdentifier(segment)) {
        fail("key " + inQuotes(key) + ": segment " + inQuotes(segment) +
             " is not a name of letters, digits and \"_\"");
      }
      const bool last = i + 1 == segments.size();
      KeyNode* existing = nullptr;
      for (const auto& candidate : node->children) {
        if (candidate->segment == segment) {
          existing = candidate.get();
        }
      }
      if (existing != nullptr) {
        if (existing->isLeaf) {
          fail(last ? "key " + inQuotes(key) + " repeats line " + std::to_string(existing->line)
                    : "key " + inQuotes(key) + " lies below " + inQuotes(existing->path) +
                          ", a key of line " + std::to_string(existing->line));
        }
        if (last) {
          fail("key " + inQuotes(key) + " is also the path of an inner node (line " +
               std::to_string(existing->line) + ")");
        }
        if (existing != node->children.back().get()) {
          fail("key " + inQuotes(key) + " is apart from the other keys below " +
               inQuotes(existing->path) + ": list them together");
        }
        node = existing;
        continue;
      }
      auto child = std::make_unique<KeyNode>();
      child->segment = segment;
      child->path = node->path + "." + segment;
      child->isLeaf = last;
      child->line = line_;
      if (!last) {
        try {
          child->className = upperCamel(segment);
        } catch (const Failure& failure) {
          fail(failure.message);
        }
      }
      node->children.push_back(std::move(child));
      node = node->children.back().get();
    }
  }

  // Every name must make valid, unambiguous C++ inside its class.
  void checkNames(const KeyNode& node) const {
    std::set<std::string> members;
    std::set<std::string> classes;
    for (const auto& child : node.children) {
      const std::string member = memberName(child->segment);
      if (reservedMemberNames().count(member) != 0) {
        fail("segment " + inQuotes(child->segment) + " would hide the key classes' own " + member,
             child->line);
      }
      if (!members.insert(member).second) {
        fail("getter " + member + " of " + inQuotes(node.path) + " would be declared twice",
             child->line);
      }
      if (member == node.className) {
        fail("getter " + member + " is named as its class", child->line);
      }
      if (!child->isLeaf) {
        if (child->className == node.className) {
          fail("class " + child->className + " would be nested in a class of the same name",
               child->line);
        }
        if (reservedClassNames().count(child->className) != 0) {
          fail("class name " + child->className + " is taken by the key machinery", child->line);
        }
        if (!classes.insert(child->className).second) {
          fail("class " + child->className + " of " + inQuotes(child->path) +
                   " would be declared twice in " + inQuotes(node.path),
               child->line);
        }
      }
    }
    for (const std::string& member : members) {
      if (classes.count(member) != 0) {
        fail("getter " + member + " and a class of " + inQuotes(node.path) + " share a name",
             node.line);
      }
    }
    for (const auto& child : node.children) {
      if (!child->isLeaf) {
        checkNames(*child);
      }
    }
  }

  std::string fileName_;
  int line_ = 0;
  std::vector<Tree> trees_;
};

const char* const kBanner =
    "// Generated from translation-keys/translation_keys.txt: do not edit.\n";

class TreeWriter {
 public:
  explicit TreeWriter(const Tree& tree) : tree_(tree) {}

  std::string header() {
    out_.str({});
    out_ << kBanner << "#pragma once\n\n"
         << "#include <memory>\n#include <string>\n\n"
         << "#include \"translation-keys/module_translations_protocol.h\"\n"
         << "#include \"translation-keys/node.h\"\n\n"
         << "namespace lingoset {\n";
    declare(*tree_.root, tree_.root->className);
    out_ << "\n}  // namespace lingoset\n";
    return out_.str();
  }

  std::string source() {
    out_.str({});
    out_ << kBanner << "#include \"translation-keys/" << tree_.fileStem << ".h\"\n\n"
         << "#include <utility>\n\n"
         << "namespace lingoset {\n";
    define(*tree_.root, tree_.root->className);
    out_ << "\n}  // namespace lingoset\n";
    return out_.str();
  }

 private:
  void declare(const KeyNode& node, const std::string& qualified) {
    const bool isRoot = &node == tree_.root.get();
    out_ << "\n// The keys under " << inQuotes(node.path) << ".\n"
         << "class " << qualified << " final : public Node {\n public:\n";
    bool nested = false;
    for (const auto& child : node.children) {
      if (!child->isLeaf) {
        out_ << "  class " << child->className << ";\n";
        nested = true;
      }
    }
    if (nested) {
      out_ << "\n";
    }
    if (isRoot) {
      out_ << "  // The way into the tree: every other key object is reached from a root.\n"
           << "  static std::shared_ptr<" << node.className
           << "> create(std::shared_ptr<ModuleTranslationsProtocol> source);\n\n";
    }
    out_ << "  std::string node() const override;\n";
    if (isRoot) {
      out_ << "  std::shared_ptr<ModuleTranslationsProtocol> module() const override;\n";
    }
    out_ << "\n";
    for (const auto& child : node.children) {
      if (child->isLeaf) {
        out_ << "  std::string " << memberName(child->segment) << "() const;  // "
             << inQuotes(child->path) << "\n";
      } else {
        out_ << "  std::shared_ptr<" << child->className << "> " << memberName(child->segment)
             << "() const;\n";
      }
    }
    out_ << "\n private:\n";
    if (isRoot) {
      out_ << "  explicit " << node.className
           << "(std::shared_ptr<ModuleTranslationsProtocol> source);\n\n"
           << "  std::shared_ptr<ModuleTranslationsProtocol> source_;\n";
    } else {
      out_ << "  friend class Node;\n\n"
           << "  explicit " << node.className << "(std::shared_ptr<const Node> parent);\n";
    }
    out_ << "};\n";
    for (const auto& child : node.children) {
      if (!child->isLeaf) {
        declare(*child, qualified + "::" + child->className);
      }
    }
  }

  void define(const KeyNode& node, const std::string& qualified) {
    const bool isRoot = &node == tree_.root.get();
    out_ << "\n";
    if (isRoot) {
      out_ << "std::shared_ptr<" << qualified << "> " << qualified
           << "::create(std::shared_ptr<ModuleTranslationsProtocol> source) {\n"
           << "  return std::shared_ptr<" << qualified << ">(new " << qualified
           << "(std::move(source)));\n}\n\n"
           << qualified << "::" << node.className
           << "(std::shared_ptr<ModuleTranslationsProtocol> source)\n"
           << "    : Node(nullptr), source_(requireSource(std::move(source), "
           << inQuotes(node.className) << ")) {}\n\n"
           << "std::shared_ptr<ModuleTranslationsProtocol> " << qualified
           << "::module() const { return source_; }\n\n";
    } else {
      out_ << qualified << "::" << node.className << "(std::shared_ptr<const Node> parent)\n"
           << "    : Node(std::move(parent)) {}\n\n";
    }
    out_ << "std::string " << qualified << "::node() const { return " << inQuotes(node.segment)
         << "; }\n";
    for (const auto& child : node.children) {
      const std::string member = memberName(child->segment);
      if (child->isLeaf) {
        out_ << "\nstd::string " << qualified << "::" << member << "() const { return leaf("
             << inQuotes(child->segment) << "); }\n";
      } else {
        out_ << "\nstd::shared_ptr<" << qualified << "::" << child->className << "> " << qualified
             << "::" << member << "() const {\n"
             << "  return child<" << child->className << ">();\n}\n";
      }
    }
    for (const auto& child : node.children) {
      if (!child->isLeaf) {
        define(*child, qualified + "::" + child->className);
      }
    }
  }

  const Tree& tree_;
  std::ostringstream out_;
};

void collectReads(const KeyNode& node, const std::string& chain, std::ostream& out) {
  for (const auto& child : node.children) {
    const std::string read = chain + "->" + memberName(child->segment) + "()";
    if (child->isLeaf) {
      out << "      {" << inQuotes(child->path) << ",\n"
          << "       [](const std::shared_ptr<ModuleTranslationsProtocol>& source) {\n"
          << "         return " << read << ";\n"
          << "       }},\n";
    } else {
      collectReads(*child, read, out);
    }
  }
}

std::string readsHeader() {
  std::ostringstream out;
  out << kBanner << "#pragma once\n\n"
      << "#include <memory>\n#include <string>\n#include <vector>\n\n"
      << "#include \"translation-keys/module_translations_protocol.h\"\n\n"
      << "namespace lingoset::generated {\n\n"
      << "// One key of the list and the getter chain, from a new root, that reads it.\n"
      << "struct KeyRead {\n"
      << "  std::string key;\n"
      << "  std::string (*read)(const std::shared_ptr<ModuleTranslationsProtocol>& source);\n"
      << "};\n\n"
      << "// Every key of the list, in list order.\n"
      << "const std::vector<KeyRead>& keyReads();\n\n"
      << "}  // namespace lingoset::generated\n";
  return out.str();
}

std::string readsSource(const std::vector<Tree>& trees) {
  std::ostringstream out;
  out << kBanner << "#include \"generated_key_reads.h\"\n\n";
  for (const Tree& tree : trees) {
    out << "#include \"translation-keys/" << tree.fileStem << ".h\"\n";
  }
  out << "\nnamespace lingoset::generated {\n\n"
      << "const std::vector<KeyRead>& keyReads() {\n"
      << "  static const std::vector<KeyRead> reads{\n";
  for (const Tree& tree : trees) {
    collectReads(*tree.root, tree.root->className + "::create(source)", out);
  }
  out << "  };\n  return reads;\n}\n\n}  // namespace lingoset::generated\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <key list> <output directory>\n";
    return 2;
  }
  try {
    std::ifstream input(argv[1]);
    if (!input) {
      throw Failure{std::string("cannot read ") + argv[1]};
    }
    const std::vector<Tree> trees = KeyListParser(argv[1]).parse(input);
    const std::filesystem::path outputDirectory(argv[2]);
    for (const Tree& tree : trees) {
      TreeWriter writer(tree);
      writeFile(outputDirectory / "include" / "translation-keys" / (tree.fileStem + ".h"),
                writer.header());
      writeFile(outputDirectory / "src" / (tree.fileStem + ".cpp"), writer.source());
    }
    writeFile(outputDirectory / "tests" / "generated_key_reads.h", readsHeader());
    writeFile(outputDirectory / "tests" / "generated_key_reads.cpp", readsSource(trees));
  } catch (const Failure& failure) {
    std::cerr << "lingoset_keygen: " << failure.message << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "lingoset_keygen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
