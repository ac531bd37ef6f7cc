/*
 * Checks how a module reference, either hosted (module name and version) or external (an address),
 * is compared, named and coded as JSON. The type member picks the case when reading, and the case
 * then decides which other members are required. Successful reads are compared with values from
 * the two factories, while rejected texts run through one parameterised test that states the error
 * kind and path.
 */
#include "public-api/module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public-api/tests/coding_checks.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::Kind;

TEST(ModuleTest, NameIsTheModuleStringOrTheAddress) {
  EXPECT_EQ(Module::hosted("document", "1").name(), "document");
  EXPECT_EQ(Module::external("https://modules.example/doc").name(), "https://modules.example/doc");
}

TEST(ModuleTest, Equality) {
  struct Row {
    std::string name;
    Module a;
    Module b;
    bool equal;
  };
  // The hosted and external modules in one row share the text x, and with it the same name(), so
  // equality has to tell the cases apart and not just compare names.
  const std::vector<Row> rows = {
      {"SameHosted", Module::hosted("document", "1"), Module::hosted("document", "1"), true},
      {"OtherVersion", Module::hosted("document", "1"), Module::hosted("document", "2"), false},
      {"OtherModule", Module::hosted("document", "1"), Module::hosted("facePhoto", "1"), false},
      {"HostedAgainstExternal", Module::hosted("x", "1"), Module::external("x"), false},
      {"SameExternal", Module::external("x"), Module::external("x"), true},
      {"OtherExternal", Module::external("x"), Module::external("y"), false},
  };
  for (const auto& row : rows) EXPECT_EQ(row.a == row.b, row.equal) << row.name;
}

TEST(ModuleCodingTest, EncodesEveryMemberOfItsCase) {
  EXPECT_EQ(encoded(Module::hosted("document", "1")),
            R"({"type":"hosted","module":"document","version":"1"})");
  EXPECT_EQ(encoded(Module::external("https://m.example")),
            R"({"type":"external","url":"https:\/\/m.example"})");
}

TEST(ModuleCodingTest, HostedWithoutVersionReadsAsVersionOneAndWritesItBack) {
  // Reading fills in version 1 and writing states it, so this text gains a member on its way
  // through. A null version counts as missing, but a number does not pass: VersionNotText below
  // expects a type mismatch.
  const auto module = decoded<Module>(R"({"type":"hosted","module":"faceMotion"})");
  EXPECT_EQ(module, Module::hosted("faceMotion", "1"));
  EXPECT_EQ(encoded(module), R"({"type":"hosted","module":"faceMotion","version":"1"})");

  EXPECT_EQ(decoded<Module>(R"({"type":"hosted","module":"m","version":null})"),
            Module::hosted("m", "1"));
  EXPECT_EQ(decoded<Module>(R"({"type":"hosted","module":"m","version":"3"})"),
            Module::hosted("m", "3"));
  EXPECT_EQ(decoded<Module>(R"({"type":"external","url":""})"), Module::external(""));
}

class ModuleFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ModuleFailureTest, Fails) {
  checks::expectFailure<Module>(GetParam());
}

// A row gives its name, the JSON, the error kind and the path, then optionally the detail to
// expect: the missing key or the message. For a missing key the path is that of the object lacking
// it, so NoType expects the root and the key type; for a wrong type it is the path of the value
// itself.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ModuleFailureTest,
    ::testing::Values(Failure{"CapitalisedType", R"({"type":"Hosted","module":"m"})",
                              Kind::dataCorrupted, "type", "Unknown type: Hosted"},
                      Failure{"UnknownType", R"({"type":"bundled","url":"u"})", Kind::dataCorrupted,
                              "type", "Unknown type: bundled"},
                      Failure{"NoType", R"({"module":"m"})", Kind::keyNotFound, "<root>", "type"},
                      Failure{"TypeNotText", R"({"type":1})", Kind::typeMismatch, "type"},
                      Failure{"HostedWithoutModule", R"({"type":"hosted","version":"1"})",
                              Kind::keyNotFound, "<root>", "module"},
                      Failure{"ExternalWithoutUrl", R"({"type":"external","module":"m"})",
                              Kind::keyNotFound, "<root>", "url"},
                      Failure{"VersionNotText", R"({"type":"hosted","module":"m","version":1})",
                              Kind::typeMismatch, "version"},
                      Failure{"NotAnObject", R"("hosted")", Kind::typeMismatch, "<root>"}),
    kit::testing::RowName());

}  // namespace
}  // namespace portica
