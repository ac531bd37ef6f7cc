/*
 * Runs the key class generator as a separate program on small key lists and judges it by its exit
 * code, its error text and the files it leaves. One test feeds a valid list and looks for the
 * generated files and two declarations in a header. The parameterized test feeds one faulty list
 * per row and expects exit code 1 with a given fragment in the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/host_tool_test.h"
#include "tests/support/row_name.h"

namespace lingoset {
namespace {

namespace fs = std::filesystem;

// Runs the build's generator on a key list of the test's own.
class KeyClassGenerator : public kit::testing::HostToolTest {
 protected:
  int run(const std::string& keyList) {
    // The qualified call is needed because this run hides the base class's. The file name matters
    // too: some rows expect complaints that begin with "keys.txt:1:".
    return HostToolTest::run(LINGOSET_KEYGEN,
                             {writeInput("keys.txt", keyList), (directory_ / "out").string()});
  }
};

TEST_F(KeyClassGenerator, WritesOneHeaderAndSourcePerRootNamedAfterItsClass) {
  // The first root covers a keyword as a getter name and an inner node with an underscore; the
  // second puts a digit in the class name, so Beta2Keys must give the stem beta2_keys.
  ASSERT_EQ(run("root alpha AlphaTranslations\nalpha.retry.default\nalpha.b_c.d\n"
                "root beta Beta2Keys\nbeta.x\n"),
            0)
      << errors();

  for (const char* stem : {"alpha_translations", "beta2_keys"}) {
    EXPECT_TRUE(fs::exists(directory_ / "out" / "include" / "translation-keys" /
                           (std::string(stem) + ".h")))
        << stem;
    EXPECT_TRUE(fs::exists(directory_ / "out" / "src" / (std::string(stem) + ".cpp"))) << stem;
  }
  const std::string header =
      read(directory_ / "out" / "include" / "translation-keys" / "alpha_translations.h");
  EXPECT_NE(header.find("std::string default_() const;"), std::string::npos) << header;
  // b_c is split at the underscore and each part capitalized, giving BC, which is defined outside
  // its parent under the qualified name.
  EXPECT_NE(header.find("class AlphaTranslations::BC final"), std::string::npos) << header;
}

struct RejectedList {
  std::string name;
  std::string keyList;
  std::string complaint;
};

// GoogleTest prints a failing parameter through this operator, found because it shares the
// struct's namespace.
std::ostream& operator<<(std::ostream& out, const RejectedList& list) {
  return out << list.name;
}

class KeyClassGeneratorRejects : public KeyClassGenerator,
                                 public ::testing::WithParamInterface<RejectedList> {};

// A list the classes cannot be generated from fails the build with the line at fault.
TEST_P(KeyClassGeneratorRejects, TheListWithTheLineAtFault) {
  // Code 1 means the generator reported an error; a wrong argument count would give 2.
  EXPECT_EQ(run(GetParam().keyList), 1);
  EXPECT_NE(errors().find(GetParam().complaint), std::string::npos) << errors();
}

// Name clashes are looked for only after the whole list is read, so those rows need otherwise
// well-formed keys. For example, waiting_1 and waiting1 have distinct getters but both give class
// Waiting1.
INSTANTIATE_TEST_SUITE_P(
    MalformedLists, KeyClassGeneratorRejects,
    ::testing::Values(
        RejectedList{"NoRoot", "# nothing\n", "the list holds no root line"},
        RejectedList{"KeyBeforeRoot", "a.b\nroot a A\n", "keys.txt:1: key \"a.b\" comes before"},
        RejectedList{"MalformedRoot", "root a\n", "a root line is"},
        RejectedList{"RepeatedRoot", "root a A\na.x\nroot a B\nb.y\n", ":3: root \"a\" B repeats"},
        RejectedList{"RootWithoutKeys", "root a A\nroot b B\nb.x\n", ":1: root \"a\" has no key"},
        RejectedList{"KeyOfAnotherRoot", "root a A\nb.c\n", "does not begin with \"a.\""},
        RejectedList{"KeyOfTheRootAlone", "root a A\na\n", "does not begin with \"a.\""},
        RejectedList{"RepeatedKey", "root a A\na.b.c\na.b.c\n", ":3: key \"a.b.c\" repeats line 2"},
        RejectedList{"LeafThenInnerNode", "root a A\na.b\na.b.c\n", "lies below \"a.b\""},
        RejectedList{"InnerNodeThenLeaf", "root a A\na.b.c\na.b\n",
                     "is also the path of an inner node"},
        RejectedList{"SplitNode", "root a A\na.b.c\na.d\na.b.e\n", ":4: key \"a.b.e\" is apart"},
        RejectedList{"EmptySegment", "root a A\na..b\n", "segment \"\""},
        RejectedList{"BadCharacter", "root a A\na.b-c\n", "segment \"b-c\""},
        RejectedList{"LeadingDigit", "root a A\na.1b\n", "segment \"1b\""},
        RejectedList{"DoubleUnderscore", "root a A\na.b__c.d\n", "segment \"b__c\""},
        RejectedList{"ClassNameTwice", "root a A\na.waiting_1.x\na.waiting1.y\n", "class Waiting1"},
        RejectedList{"KeywordGetterTwice", "root a A\na.default\na.default_\n", "getter default_"},
        RejectedList{"HidesNodeMember", "root a A\na.node\n", "would hide"},
        RejectedList{"ClassInItsNamesake", "root a A\na.b.b.c\n", "class B would be nested"},
        RejectedList{"GetterNamedAsClass", "root a A\na.b.B\n", "getter B is named as its class"},
        RejectedList{"GetterAndClassShareAName", "root a A\na.b.c\na.B\n", "getter B and a class"}),
    kit::testing::RowName());

}  // namespace
}  // namespace lingoset
