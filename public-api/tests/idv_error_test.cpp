/*
 * Checks how an error value and its type enumeration behave: default and given messages, category
 * sizes, and the JSON form in both directions. One helper walks the enumeration and feeds the
 * size, uniqueness and round-trip tests, so a new type reaches those three together. Accepted type
 * objects are decoded on their own, while rejected ones sit inside a whole error object so that
 * the reported coding path is tested too. The expected texts are literal, so changing a message or
 * a member's order means changing them here.
 */
#include "public-api/idv_error.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "public-api/tests/coding_checks.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::kBadCount;
using checks::Kind;

// The letters in the hex digits matter: the encoding test expects them in upper case, and the
// lower-case input must still compare equal to this value.
const platform::UUID kUuid = *platform::UUID::fromString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");

// Builds the list from the underlying values, so it relies on the enumerators running from 0
// without gaps and on workflowVersionMismatch being the last. A type added after that one is not
// visited until the bound is moved.
std::vector<IdvErrorType> allTypes() {
  std::vector<IdvErrorType> types;
  for (int i = 0; i <= static_cast<int>(IdvErrorType::workflowVersionMismatch); ++i) {
    types.push_back(static_cast<IdvErrorType>(i));
  }
  return types;
}

TEST(IdvErrorTest, MessageDefaultsToTheTypesMessageButKeepsAGivenOne) {
  // std::nullopt asks for the type's own message. The empty string further down counts as a given
  // message and must not be replaced by the default.
  const IdvError byDefault(IdvErrorType::networkException, std::nullopt, kUuid);
  EXPECT_EQ(byDefault.message(), "Generic flow error due to network issue");
  EXPECT_STREQ(byDefault.what(), "Generic flow error due to network issue");

  const IdvError empty(IdvErrorType::networkException, "", kUuid);
  EXPECT_EQ(empty.message(), "");

  const IdvError given(IdvErrorType::apiError, "upstream said no", kUuid);
  EXPECT_EQ(given.type(), IdvErrorType::apiError);
  EXPECT_EQ(given.message(), "upstream said no");
  EXPECT_EQ(given.uuid(), kUuid);
}

TEST(IdvErrorTest, IsThrownAndCaughtAsAKitErrorWithItsTypeName) {
  try {
    throw IdvError(IdvErrorType::geoBlocked, std::nullopt, kUuid);
  } catch (const KitError& error) {
    // Read through a reference to the base class, so both the type name and the text must come
    // from the thrown object itself.
    EXPECT_EQ(error.typeName(), "Portica.IdvError");
    EXPECT_STREQ(error.what(), "Flow error due to request coming from geo-blocked country");
  }
}

TEST(IdvErrorTypeTest, CategoriesHaveTheirFixedSizes) {
  std::map<IdvErrorCategory, int> counts;
  // operator[] starts an unseen category at 0, so a category that lost its types shows up as a
  // failed count. The seven expected counts add up to 42 (17+12+3+3+3+2+2), which leaves no type
  // for a further category.
  for (auto type : allTypes()) ++counts[category(type)];
  EXPECT_EQ(allTypes().size(), 42u);
  EXPECT_EQ(counts[IdvErrorCategory::initialisation], 17);
  EXPECT_EQ(counts[IdvErrorCategory::processing], 12);
  EXPECT_EQ(counts[IdvErrorCategory::general], 3);
  EXPECT_EQ(counts[IdvErrorCategory::network], 3);
  EXPECT_EQ(counts[IdvErrorCategory::permissions], 3);
  EXPECT_EQ(counts[IdvErrorCategory::authentication], 2);
  EXPECT_EQ(counts[IdvErrorCategory::deviceCapabilities], 2);
}

TEST(IdvErrorTypeTest, EveryTypeHasItsOwnMessageAndName) {
  // Sets drop duplicates, so two types sharing a message or a name would bring the size below 42.
  std::set<std::string> messages;
  std::set<std::string> names;
  for (auto type : allTypes()) {
    EXPECT_FALSE(message(type).empty());
    messages.emplace(message(type));
    // A type encodes as an object with one member, such as {"geoBlocked":{}}, so the first key is
    // its name. The copy into name is needed because the parsed document is a temporary that is
    // gone after this statement.
    const auto name = nlohmann::ordered_json::parse(encoded(type)).begin().key();
    EXPECT_EQ(caseName(type), name);
    names.insert(name);
  }
  EXPECT_EQ(messages.size(), 42u);
  EXPECT_EQ(names.size(), 42u);
}

TEST(IdvErrorTypeTest, SampleMessagesAndCategories) {
  struct Row {
    IdvErrorType type;
    IdvErrorCategory category;
    std::string message;
  };
  const std::vector<Row> rows = {
      {IdvErrorType::workflowVersionMismatch, IdvErrorCategory::initialisation,
       "Flow cannot be initialised due to target workflow requiring a higher version of the SDK"},
      {IdvErrorType::certificatePinningFailed, IdvErrorCategory::network,
       "The server's certificate did not match any of the supplied public key hashes."},
      {IdvErrorType::invalidDocumentTypeException, IdvErrorCategory::initialisation,
       "DocumentType.UNKNOWN should not be used."},
      {IdvErrorType::invalidToken, IdvErrorCategory::authentication,
       "Flow cannot be initiated due invalid authentication token"},
      {IdvErrorType::cameraNotDetected, IdvErrorCategory::deviceCapabilities,
       "Flow error due to camera not found"},
      {IdvErrorType::permissionsUnavailable, IdvErrorCategory::permissions,
       "Flow error due to SDK not being able to assess permissions (webview context)"},
  };
  for (const auto& row : rows) {
    // The message is added to the output to tell which row failed, since the loop does not stop at
    // the first mismatch.
    EXPECT_EQ(category(row.type), row.category) << row.message;
    EXPECT_EQ(message(row.type), row.message);
  }
}

TEST(IdvErrorCodingTest, EncodesTypeAsASingleKeyObjectAndUuidInUpperCase) {
  const IdvError error(IdvErrorType::geoBlocked, "blocked", kUuid);
  // Compares exact text, so the order type, message, uuid is part of the check. The two raw
  // literals join into one string.
  EXPECT_EQ(encoded(error), R"({"type":{"geoBlocked":{}},"message":"blocked",)"
                            R"("uuid":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})");
}

TEST(IdvErrorCodingTest, EveryTypeSurvivesARoundTrip) {
  for (auto type : allTypes()) {
    // With no message given, each type carries its default text, so the message comparison below
    // covers each of those texts as well.
    const IdvError error(type, std::nullopt, platform::UUID());
    const auto back = decoded<IdvError>(encoded(error));
    EXPECT_EQ(back.type(), type) << encoded(error);
    EXPECT_EQ(back.message(), error.message());
    EXPECT_EQ(back.uuid(), error.uuid());
  }
}

// The empty message must survive decoding: falling back to the default text of uploadError would
// fail here.
TEST(IdvErrorCodingTest, ReadsALowerCaseUuidAndKeepsTheMessageAsWritten) {
  const auto error = decoded<IdvError>(
      R"({"type":{"uploadError":{}},"message":"","uuid":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"})");
  EXPECT_EQ(error.type(), IdvErrorType::uploadError);
  EXPECT_EQ(error.message(), "");
  EXPECT_EQ(error.uuid(), kUuid);
}

// A type object decoded by itself, with no error around it, and the type it must give.
struct TypeObjectRow {
  std::string name;
  std::string json;
  IdvErrorType expected;
};

class IdvErrorTypeObjectTest : public ::testing::TestWithParam<TypeObjectRow> {};

TEST_P(IdvErrorTypeObjectTest, Decodes) {
  EXPECT_EQ(decoded<IdvErrorType>(GetParam().json), GetParam().expected);
}

// Members that name no type are skipped before counting: {"x":1,"geoBlocked":{},"y":{}} still
// holds exactly one case. What is inside the case's object is not looked at either.
INSTANTIATE_TEST_SUITE_P(
    Accepted, IdvErrorTypeObjectTest,
    ::testing::Values(TypeObjectRow{"OneCase", R"({"geoBlocked":{}})", IdvErrorType::geoBlocked},
                      TypeObjectRow{"OtherMembersIgnored", R"({"x":1,"geoBlocked":{},"y":{}})",
                                    IdvErrorType::geoBlocked},
                      TypeObjectRow{"CaseObjectMembersIgnored", R"({"geoBlocked":{"reason":1}})",
                                    IdvErrorType::geoBlocked}),
    kit::testing::RowName());

class IdvErrorTypeFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(IdvErrorTypeFailureTest, Fails) {
  checks::expectFailure<IdvError>(GetParam());
}

// Each row is a whole error object whose "type" is the part under test.
std::string withType(const std::string& type) {
  // The fragment is inserted as it is, so the caller supplies valid JSON, including the quotes
  // when the type is a text.
  return R"({"type":)" + type + R"(,"message":"m","uuid":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})";
}

// The count covers known names: {} has none, two cases have two, and "GeoBlocked" matches none
// because letter case counts, so the three share one description. A null gives valueNotFound where
// another wrong kind gives typeMismatch. A missing member is reported at the object that lacks it,
// hence "<root>", with the key as the detail. Rows without a detail leave the description
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Rejected, IdvErrorTypeFailureTest,
    ::testing::Values(
        Failure{"NoMembers", withType("{}"), Kind::typeMismatch, "type", kBadCount},
        Failure{"TwoCases", withType(R"({"geoBlocked":{},"networkException":{}})"),
                Kind::typeMismatch, "type", kBadCount},
        Failure{"CaseNameInOtherLetterCase", withType(R"({"GeoBlocked":{}})"), Kind::typeMismatch,
                "type", kBadCount},
        Failure{"CaseHoldsABoolean", withType(R"({"geoBlocked":true})"), Kind::typeMismatch,
                "type.geoBlocked"},
        Failure{"CaseHoldsNull", withType(R"({"geoBlocked":null})"), Kind::valueNotFound,
                "type.geoBlocked"},
        Failure{"TypeAsText", withType(R"("geoBlocked")"), Kind::typeMismatch, "type"},
        Failure{"TypeNull", withType("null"), Kind::valueNotFound, "type"},
        Failure{"NoMessage",
                R"({"type":{"geoBlocked":{}},"uuid":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})",
                Kind::keyNotFound, "<root>", "message"},
        Failure{"NoType", R"({"message":"m","uuid":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})",
                Kind::keyNotFound, "<root>", "type"},
        Failure{"NoUuid", R"({"type":{"geoBlocked":{}},"message":"m"})", Kind::keyNotFound,
                "<root>", "uuid"},
        Failure{"UuidNotAUuid", R"({"type":{"geoBlocked":{}},"message":"m","uuid":"abc"})",
                Kind::dataCorrupted, "uuid"},
        Failure{"MessageNotText",
                R"({"type":{"geoBlocked":{}},"message":1,)"
                R"("uuid":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})",
                Kind::typeMismatch, "message"}),
    kit::testing::RowName());

TEST(IdvErrorTypeObjectFailureTest, ExpectedTypeIsTheEnumerationWithNoUnderlyingError) {
  // Decodes the bare type, and looks at two parts of the error that expectFailure does not
  // compare.
  const auto error = checks::decodingErrorOf([] { (void)decoded<IdvErrorType>("{}"); });
  EXPECT_EQ(error.expectedType(), "IdvErrorType");
  EXPECT_EQ(error.context().underlyingError, nullptr);
}

}  // namespace
}  // namespace portica
