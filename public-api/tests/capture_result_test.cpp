/*
 * Checks the JSON of face, document and proof-of-address results, and of AnyCaptureResult, which
 * can hold any of them. That type reads two forms: a flat one with the members beside the type
 * tag, and a wrapped one with the result's own JSON as base64 under "value". It writes only the
 * wrapped one. Comparisons are mostly on exact text, so key order, letter case and slash escaping
 * all count. Rejected texts run through one suite whose rows each choose the type to decode, while
 * unknown tags raise an error type of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "public-api/any_capture_result.h"
#include "public-api/any_capture_result_error.h"
#include "public-api/document_capture_result.h"
#include "public-api/face_capture_results.h"
#include "public-api/proof_of_address_capture_result.h"
#include "public-api/tests/coding_checks.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::base64;
using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::kBadCount;
using checks::Kind;

constexpr auto kId = "6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B";
constexpr auto kVideo = "00000000-0000-4000-8000-00000000000A";
// Dereferenced without a check, so the text constant has to remain a parseable UUID.
const platform::UUID id = *platform::UUID::fromString(kId);
const platform::UUID video = *platform::UUID::fromString(kVideo);

// The wrapped form as the default encoder writes it (slashes escaped).
std::string wrapped(const std::string& type, const std::string& inner) {
  // Builds the expected text by hand: the inner JSON is encoded as base64 and placed beside the
  // tag. The tag is inserted without escaping, so it must not contain quotes or backslashes.
  std::string value = base64(inner);
  // The base64 alphabet includes the slash, which the encoder writes as a backslash and a slash.
  // The search resumes two characters on, past the inserted pair; one character on it would find
  // the same slash for ever. For "a/b" the hit is at 1, the text becomes a\/b, and the search
  // continues at 3.
  for (std::size_t at = value.find('/'); at != std::string::npos; at = value.find('/', at + 2)) {
    value.replace(at, 1, "\\/");
  }
  return R"({"type":")" + type + R"(","value":")" + value + R"("})";
}

TEST(FaceCaptureResultTest, EncodesTypeAndUpperCaseId) {
  EXPECT_EQ(encoded(FacePhotoCaptureResult(id)),
            std::string(R"({"type":"facePhoto","id":")") + kId + R"("})");
  EXPECT_EQ(FaceVideoCaptureResult(id).type(), "faceVideo");
  EXPECT_EQ(FaceMotionCaptureResult(id).type(), "faceMotion");
  // Binding the temporary to a const reference extends its life to the end of the test, so the id
  // can still be read through the base type on the next line.
  const BiometricsResult& biometrics = FaceMotionCaptureResult(id);
  EXPECT_EQ(biometrics.id(), id);
}

// The type text is not checked against the class: "selfie" is accepted and kept. The id is read in
// lower case and still equals the one parsed from upper case, since the values are compared and
// not the spellings.
TEST(FaceCaptureResultTest, DecodingKeepsTheTypeTextAsRead) {
  const auto result = decoded<FacePhotoCaptureResult>(
      R"({"type":"selfie","id":"6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b"})");
  EXPECT_EQ(result.type(), "selfie");
  EXPECT_EQ(result.id(), id);
}

// An absent country code, chip entry or video leaves no key in the output, and the missing keys
// read back as empty optionals.
TEST(DocumentCaptureResultTest, WritesOptionalPartsOnlyWhenPresent) {
  const DocumentCaptureResult bare({DocumentSide::back(id, std::nullopt)}, DocumentType::passport,
                                   std::nullopt, std::nullopt);
  const auto json = encoded(bare);
  EXPECT_EQ(json, std::string(R"({"type":"document","sides":[{"back":{"id":")") + kId +
                      R"("}}],"documentType":"passport"})");
  const auto back = decoded<DocumentCaptureResult>(json);
  EXPECT_FALSE(back.countryCode().has_value());
  EXPECT_FALSE(back.nfc().has_value());
}

// Sides form a list of objects with a single key each, front or back, in the order given. Using
// different ids for the first side and its video makes a mix-up of the two visible.
TEST(DocumentCaptureResultTest, RoundTripKeepsEveryMember) {
  const DocumentCaptureResult full(
      {DocumentSide::front(id, video), DocumentSide::back(video, std::nullopt)},
      DocumentType::drivingLicense, "GBR", NFC{video});
  const auto json = encoded(full);
  // The enumerator drivingLicense is written as "driving_licence", so the text must not be derived
  // from the name.
  EXPECT_EQ(json, std::string(R"({"type":"document","sides":[{"front":{"id":")") + kId +
                      R"(","videoId":")" + kVideo + R"("}},{"back":{"id":")" + kVideo +
                      R"("}}],"documentType":"driving_licence","countryCode":"GBR",)" +
                      R"("nfc":{"id":")" + kVideo + R"("}})");
  const auto back = decoded<DocumentCaptureResult>(json);
  EXPECT_EQ(back.type(), "document");
  ASSERT_EQ(back.sides().size(), 2u);
  // get_if returns null when the variant holds the other case, and the ASSERT below stops the test
  // before the pointer is used.
  const auto* front = std::get_if<DocumentSide::Front>(&back.sides()[0].value);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->id, id);
  EXPECT_EQ(front->videoId, video);
  EXPECT_TRUE(std::holds_alternative<DocumentSide::Back>(back.sides()[1].value));
  EXPECT_EQ(back.documentType(), DocumentType::drivingLicense);
  EXPECT_EQ(back.countryCode(), "GBR");
  EXPECT_EQ(back.nfc()->id, video);
}

// Here documentType comes before sides, the opposite of the order in a document result. The exact
// text fixes this difference.
TEST(ProofOfAddressCaptureResultTest, WritesTypeDocumentTypeAndSidesInOrder) {
  const ProofOfAddressCaptureResult result(ProofOfAddressType::gasBill,
                                           {DocumentSide::front(id, std::nullopt)});
  const auto json = encoded(result);
  EXPECT_EQ(json, std::string(R"({"type":"proofOfAddress","documentType":"gas_bill",)") +
                      R"("sides":[{"front":{"id":")" + kId + R"("}}]})");
  EXPECT_EQ(decoded<ProofOfAddressCaptureResult>(json).documentType(), ProofOfAddressType::gasBill);
}

// Hides the decoded type behind a common function signature, so rows for different result types
// can share one table.
template <class T>
std::function<void(const Failure&)> expecting() {
  return checks::expectFailure<T>;
}

// A Failure together with the check that knows which type to decode. The suite takes its row names
// from the inner failure.
struct ResultFailure {
  Failure failure;
  std::function<void(const Failure&)> expect;
};

std::ostream& operator<<(std::ostream& out, const ResultFailure& row) {
  return out << row.failure.name;
}

class CaptureResultFailureTest : public ::testing::TestWithParam<ResultFailure> {};

TEST_P(CaptureResultFailureTest, Fails) {
  GetParam().expect(GetParam().failure);
}

// A side must have exactly one of front and back, so an empty object, both at once, or only an
// unknown key give the same count error. In a list the path carries the index, as in "sides[0]".
// For AnyCaptureResult the path depends on the stage that fails: bad base64 is reported at
// "value", but once the inner JSON is being decoded the path starts again at "<root>". A null
// "value" counts as absent, so the flat form is tried and the missing id is reported.
INSTANTIATE_TEST_SUITE_P(
    Rejected, CaptureResultFailureTest,
    ::testing::Values(
        ResultFailure{{"SideWithoutMembers", "{}", Kind::typeMismatch, "<root>", kBadCount},
                      expecting<DocumentSide>()},
        ResultFailure{{"SideWithBothCases",
                       R"({"front":{"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B"},)"
                       R"("back":{"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B"}})",
                       Kind::typeMismatch, "<root>", kBadCount},
                      expecting<DocumentSide>()},
        ResultFailure{
            {"SideWithoutId", R"({"front":{"videoId":null}})", Kind::keyNotFound, "front", "id"},
            expecting<DocumentSide>()},
        ResultFailure{
            {"FaceWithoutId", R"({"type":"facePhoto"})", Kind::keyNotFound, "<root>", "id"},
            expecting<FacePhotoCaptureResult>()},
        ResultFailure{{"FaceIdNotAUuid", R"({"type":"facePhoto","id":"not-a-uuid"})",
                       Kind::dataCorrupted, "id"},
                      expecting<FacePhotoCaptureResult>()},
        ResultFailure{
            {"FaceTypeNotText", R"({"type":7,"id":"6F1C2A9E-3B4D-4E5F-8A7B-1C2D3E4F5A6B"})",
             Kind::typeMismatch, "type"},
            expecting<FaceVideoCaptureResult>()},
        ResultFailure{{"DocumentUnknownDocumentType",
                       R"({"type":"document","sides":[],"documentType":"visa"})",
                       Kind::dataCorrupted, "documentType"},
                      expecting<DocumentCaptureResult>()},
        ResultFailure{{"DocumentWithoutSides", R"({"type":"document","documentType":"passport"})",
                       Kind::keyNotFound, "<root>", "sides"},
                      expecting<DocumentCaptureResult>()},
        ResultFailure{{"DocumentBadSideInList",
                       R"({"type":"document","sides":[{"side":{}}],"documentType":"passport"})",
                       Kind::typeMismatch, "sides[0]", kBadCount},
                      expecting<DocumentCaptureResult>()},
        ResultFailure{{"DocumentNfcWithoutId",
                       R"({"type":"document","sides":[],"documentType":"passport","nfc":{}})",
                       Kind::keyNotFound, "nfc", "id"},
                      expecting<DocumentCaptureResult>()},
        ResultFailure{{"ProofOfAddressContractOnlyType",
                       R"({"type":"proofOfAddress","documentType":"other","sides":[]})",
                       Kind::dataCorrupted, "documentType"},
                      expecting<ProofOfAddressCaptureResult>()},
        ResultFailure{
            {"WrapperWithoutType", R"({"value":"e30="})", Kind::keyNotFound, "<root>", "type"},
            expecting<AnyCaptureResult>()},
        ResultFailure{{"WrapperValueNotBase64", R"({"type":"facePhoto","value":"{}"})",
                       Kind::dataCorrupted, "value"},
                      expecting<AnyCaptureResult>()},
        // Inner errors pass through with the inner document's own path.
        ResultFailure{{"WrappedInnerMissingId", wrapped("faceMotion", R"({"type":"faceMotion"})"),
                       Kind::keyNotFound, "<root>", "id"},
                      expecting<AnyCaptureResult>()},
        ResultFailure{
            {"WrappedInnerNotJson", wrapped("faceMotion", "{"), Kind::dataCorrupted, "<root>"},
            expecting<AnyCaptureResult>()},
        ResultFailure{{"FlatMissingId", R"({"type":"faceVideo","value":null})", Kind::keyNotFound,
                       "<root>", "id"},
                      expecting<AnyCaptureResult>()}),
    [](const auto& info) { return info.param.failure.name; });

TEST(DocumentSideTest, BackWithoutVideoHasNoVideoMember) {
  EXPECT_EQ(encoded(DocumentSide::back(id, std::nullopt)),
            std::string(R"({"back":{"id":")") + kId + R"("}})");
  // The unknown key "other" does not count as a second case, so the single-key rule still holds. A
  // null videoId reads as absent.
  const auto side = decoded<DocumentSide>(std::string(R"({"other":1,"front":{"id":")") + kId +
                                          R"(","videoId":null}})");
  const auto* front = std::get_if<DocumentSide::Front>(&side.value);
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(front->videoId.has_value());
}

// Decoding as AnyCaptureResult and encoding again always gives the wrapped
// form of the result that was read.
struct WrapperRow {
  std::string name;
  std::string json;
  // Given in full instead of being derived from json, because flat inputs come back wrapped and
  // some inputs change on the way.
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const WrapperRow& row) {
  return out << row.name;
}

class AnyCaptureResultTest : public ::testing::TestWithParam<WrapperRow> {};

TEST_P(AnyCaptureResultTest, ReadsAndWritesTheWrappedForm) {
  EXPECT_EQ(encoded(decoded<AnyCaptureResult>(GetParam().json)), GetParam().expected);
}

// These texts must have the exact key order and spacing of the encoder. They are compared after
// base64, where even one extra blank would change the expected value.
const std::string kFaceMotion = std::string(R"({"type":"faceMotion","id":")") + kId + R"("})";
const std::string kFaceVideo = std::string(R"({"type":"faceVideo","id":")") + kId + R"("})";
const std::string kDocument = std::string(R"({"type":"document","sides":[{"front":{"id":")") + kId +
                              R"("}}],"documentType":"passport","countryCode":"FRA"})";
const std::string kProof =
    std::string(R"({"type":"proofOfAddress","documentType":"phone_bill",)") + R"("sides":[]})";

// Wrapped inputs come back unchanged, while flat ones gain the wrapper. The row with a null value
// shows that this key is dropped: the inner text holds only type and id. In the last row the tag
// "facePhoto" selects the class, but the written tag is taken from the result, which kept "x".
INSTANTIATE_TEST_SUITE_P(
    Forms, AnyCaptureResultTest,
    ::testing::Values(
        WrapperRow{"WrappedFaceMotion", wrapped("faceMotion", kFaceMotion),
                   wrapped("faceMotion", kFaceMotion)},
        WrapperRow{"FlatFaceMotion", kFaceMotion, wrapped("faceMotion", kFaceMotion)},
        WrapperRow{"FlatFaceVideoWithNullValue",
                   std::string(R"({"type":"faceVideo","value":null,"id":")") + kId + R"("})",
                   wrapped("faceVideo", kFaceVideo)},
        WrapperRow{"WrappedDocument", wrapped("document", kDocument),
                   wrapped("document", kDocument)},
        WrapperRow{"FlatDocument", kDocument, wrapped("document", kDocument)},
        WrapperRow{"FlatProofOfAddress", kProof, wrapped("proofOfAddress", kProof)},
        // The tag picks the kind; the inner result keeps its own "type" text.
        WrapperRow{"WrappedFacePhotoWithOtherInnerType",
                   wrapped("facePhoto", std::string(R"({"type":"x","id":")") + kId + R"("})"),
                   wrapped("x", std::string(R"({"type":"x","id":")") + kId + R"("})")}),
    kit::testing::RowName());

// The outer encoder is set to indent, sort and rename keys, and none of this may reach the text
// under "value". Sorted snake case would start with country_code; the expected inner text is
// compact, starts with type and keeps documentType in camel case.
TEST(AnyCaptureResultTest, EncodingUsesADefaultInnerCoderWhateverTheOuterSettings) {
  platform::JSONEncoder outer;
  outer.outputFormatting =
      platform::OutputFormatting::prettyPrinted | platform::OutputFormatting::sortedKeys;
  outer.keyEncodingStrategy = platform::KeyEncodingStrategy::convertToSnakeCase;
  const AnyCaptureResult any(
      DocumentCaptureResult({}, DocumentType::residencePermit, "ESP", std::nullopt));
  // Parsing also undoes the escaped slashes, so the string can go straight to the base64 decoder.
  // The key "value" is a single lower-case word and stays the same in snake case.
  const auto json = nlohmann::json::parse(outer.encodeToString(any));
  const auto inner = platform::Data::fromBase64(json["value"].get<std::string>());
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(
      inner->toString(),
      R"({"type":"document","sides":[],"documentType":"residence_permit","countryCode":"ESP"})");
}

TEST(AnyCaptureResultTest, UnknownTagFailsWithOrWithoutValue) {
  // The four texts cover a flat and a wrapped unknown tag, a known tag with the wrong case, and a
  // null value. The wrapped ones carry a well-formed face result, which leaves the tag as the only
  // reason to fail.
  for (const auto& json :
       {std::string(R"({"type":"selfie","id":")") + kId + R"("})", wrapped("selfie", kFaceMotion),
        wrapped("FacePhoto", kFaceMotion), std::string(R"({"type":"nfc","value":null})")}) {
    try {
      (void)decoded<AnyCaptureResult>(json);
      // Reached only if decoding did not throw. An exception of another type is not caught here
      // and makes the test fail through GoogleTest itself.
      ADD_FAILURE() << "decoded " << json;
    } catch (const AnyCaptureResultError& error) {
      EXPECT_EQ(error, AnyCaptureResultError::resultTypeDoesNotExist());
      EXPECT_EQ(error.typeName(), "Portica.AnyCaptureResultError");
    }
  }
}

}  // namespace
}  // namespace portica
