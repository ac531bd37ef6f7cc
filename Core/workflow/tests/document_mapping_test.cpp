// A classic Document step's module configuration and its public result.

#include <gtest/gtest.h>

#include "Core/foundation/json_mapping.h"
#include "Core/workflow/document_capture_result_mapping.h"
#include "Core/workflow/document_configuration_mapper.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Both sides of each comparison are built as JSON values, so the line breaks and indentation
// inside a row's raw string literals do not count.
JSON parsed(const std::string& text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

// The row's name goes to the suite's name generator. GoogleTest needs each generated name to be
// distinct within the suite and made of letters, digits or underscores, so names are single words
// such as EmptyIncludeStaysPresent.
struct DocumentConfigurationRow {
  std::string name;
  std::string options;  // the step's options as JSON
  std::string configuration;
};

class DocumentConfigurationMapperTest : public ::testing::TestWithParam<DocumentConfigurationRow> {
};

// The configuration is encoded back to JSON before it is compared. That makes a key that is absent
// differ from one that is present but empty: with no filtering the result must have no "filter" at
// all, which a member-by-member check could easily miss.
TEST_P(DocumentConfigurationMapperTest, MapsTheStepsOptions) {
  const auto& row = GetParam();
  // Decoding the options from text also ties the test to their public spelling. A generic
  // document's "subtitle" goes in here and must come out as "subTitle" in the configuration.
  const auto options =
      platform::JSONDecoder().decode<portica::Document::DocumentOptions>(row.options);
  const auto configuration = DocumentConfigurationMapper().configuration(options);
  EXPECT_EQ(mapToJSON(configuration, platform::JSONEncoder(), platform::JSONDecoder()),
            parsed(row.configuration));
}

// Every row expects "captureType" photo and "uploadFallback" false although no options mention
// them, so the mapper supplies both. An empty "include" list must survive as an empty list, while
// "exclude" and "extend", not given in that row, stay absent instead of turning into empty lists.
// An optional "id" or "allCountries" is carried over only where the selection has it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentConfigurationMapperTest,
    ::testing::Values(
        DocumentConfigurationRow{
            "RequiredWithoutFiltering", R"({"nfcPolicy": "Required"})",
            R"({"captureType": "photo", "nfcPolicy": "Required", "uploadFallback": false})"},
        DocumentConfigurationRow{
            "DisabledAndOptional", R"({"nfcPolicy": "Disabled"})",
            R"({"captureType": "photo", "nfcPolicy": "Disabled", "uploadFallback": false})"},
        DocumentConfigurationRow{"EmptyIncludeStaysPresent",
                                 R"({"nfcPolicy": "Optional", "documentFiltering":
                                     {"include": []}})",
                                 R"({"captureType": "photo", "nfcPolicy": "Optional",
                                     "uploadFallback": false, "filter": {"include": []}})"},
        DocumentConfigurationRow{
            "SelectionsAndGenericDocuments",
            R"({"nfcPolicy": "Optional", "documentFiltering": {
                "include": [{"documentType": "driving_licence", "allCountries": true}],
                "exclude": [{"documentType": "passport_card", "issuingCountry": "DEU",
                             "id": "x"}],
                "extend": [{"id": "g", "title": "T", "subtitle": "S", "country": "ITA",
                            "pages": 3}]}})",
            R"({"captureType": "photo", "nfcPolicy": "Optional", "uploadFallback": false,
                "filter": {
                  "include": [{"documentType": "driving_licence", "allCountries": true}],
                  "exclude": [{"documentType": "passport_card", "issuingCountry": "DEU",
                               "id": "x"}],
                  "extend": [{"id": "g", "title": "T", "subTitle": "S", "country": "ITA",
                              "pages": 3}]}})"}),
    kit::testing::RowName());

// The loop runs over allCases, so a document type added to the public enum is checked here without
// a new row.
TEST(DocumentConfigurationMapperTypesTest, EveryPublicDocumentTypeHasItsModuleCounterpart) {
  for (const auto type : platform::allCases<portica::DocumentType>()) {
    // The filtering has to be given a value here, because the next statement writes through the
    // optional with an arrow.
    portica::Document::DocumentOptions options{portica::NFCPolicy::optional,
                                               portica::DocumentFiltering{}};
    // Only the type is set and the other three members stay empty, so the outcome depends on the
    // type alone.
    options.documentFiltering->include = {{type, std::nullopt, std::nullopt, std::nullopt}};
    const auto configuration = DocumentConfigurationMapper().configuration(options);
    // The raw values are compared, so the module's type must use the same word as the public one.
    // If the mapper dropped the selection, at(0) would throw and the test would fail as well.
    EXPECT_EQ(platform::rawValue(configuration.filter->include->at(0).documentType),
              platform::rawValue(type));
  }
}

// This id is in lower case on purpose, while the other two are in upper case. Results give ids in
// upper case, so only the front id shows the change; the back and video ids can be used as both
// input and expected text.
constexpr const char* kFront = "0e4d6c1b-2a5f-4b8e-9c3d-1f2a3b4c5d6e";
constexpr const char* kBack = "1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D";
constexpr const char* kVideo = "2B3C4D5E-6F7A-4B2C-9D3E-4F5A6B7C8D9E";

// The id is pasted in without escaping, so it must hold no quotes or backslashes. For "clip" the
// text is {"id": "clip"}.
std::string side(const char* id) {
  return std::string(R"({"id": ")") + id + R"("})";
}

// Pass `sides` as bare members without the outer braces. `extra` lands right after the closing
// brace of "sides", so a non-empty one must begin with its own comma, as in `, "nfc": {"key":
// "k"}`. The issuing country is fixed because no expected result contains it.
std::string output(const std::string& sides, const std::string& extra = "",
                   const std::string& type = "passport") {
  return R"({"documentType": ")" + type + R"(", "issuingCountry": "FRA", "sides": {)" + sides +
         "}" + extra + "}";
}

struct DocumentResultRow {
  std::string name;
  std::optional<std::string> output;  // none: no output
  // The result as JSON; none: no result.
  std::optional<std::string> result;
};

class DocumentCaptureResultMappingTest : public ::testing::TestWithParam<DocumentResultRow> {};

TEST_P(DocumentCaptureResultMappingTest, MapsTheModuleOutput) {
  const auto& row = GetParam();
  // Two kinds of nothing are kept apart. A row without output leaves this optional empty, while
  // the text "null" fills it with a JSON null; both must give no result.
  std::optional<JSON> stored;
  if (row.output) stored = parsed(*row.output);
  const auto result = documentCaptureResult(stored);
  // This has to be an ASSERT: it ends the test on a mismatch, so the row's result is dereferenced
  // below only when it has a value.
  ASSERT_EQ(result.has_value(), row.result.has_value());
  if (result) {
    EXPECT_EQ(mapToJSON(*result, platform::JSONEncoder(), platform::JSONDecoder()),
              parsed(*row.result));
  }
}

// Being a std::string, it also lets the raw literals around it be joined with +, which two plain
// character pointers do not allow. That is why one row below wraps kVideo in std::string.
const std::string kFrontUpper = "0E4D6C1B-2A5F-4B8E-9C3D-1F2A3B4C5D6E";

// The rows separate required ids from optional ones. A missing front, or a front or back id that
// is no UUID, gives no result at all: with the back id "b" even the good front is lost. A video id
// or chip key that is no UUID is only left out, so "clip" vanishes and the front remains. The
// front video is absent while the back's appears as "videoId", and the chip's "key" becomes "id".
// A generic document gives no result even with a usable front.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentCaptureResultMappingTest,
    ::testing::Values(
        DocumentResultRow{"FrontAndBack",
                          output(R"("front": )" + side(kFront) + R"(, "back": )" + side(kBack)),
                          R"({"type": "document", "documentType": "passport", "sides": [
                              {"front": {"id": ")" +
                              kFrontUpper + R"("}},
                              {"back": {"id": ")" +
                              kBack + R"("}}]})"},
        DocumentResultRow{
            "VideosThatAreNoUUIDsAreLeftOut",
            output(R"("front": )" + side(kFront) + R"(, "front_video": )" + side("clip") +
                   R"(, "back": )" + side(kBack) + R"(, "back_video": )" + side(kVideo)),
            R"({"type": "document", "documentType": "passport", "sides": [
                              {"front": {"id": ")" +
                kFrontUpper + R"("}},
                              {"back": {"id": ")" +
                kBack + R"(", "videoId": ")" + kVideo + R"("}}]})"},
        DocumentResultRow{"OneSidedDocumentGivesItsFront", output(R"("front": )" + side(kFront)),
                          R"({"type": "document", "documentType": "passport", "sides": [
                              {"front": {"id": ")" +
                              kFrontUpper + R"("}}]})"},
        DocumentResultRow{
            "ChipReadWithAUUIDKey",
            output(R"("front": )" + side(kFront),
                   std::string(R"(, "nfc": {"key": ")") + kVideo + R"("})", "driving_licence"),
            R"({"type": "document", "documentType": "driving_licence",
                              "sides": [{"front": {"id": ")" +
                kFrontUpper + R"("}}],
                              "nfc": {"id": ")" +
                std::string(kVideo) + R"("}})"},
        DocumentResultRow{"ChipKeyThatIsNoUUIDIsLeftOut",
                          output(R"("front": )" + side(kFront), R"(, "nfc": {"key": "k"})"),
                          R"({"type": "document", "documentType": "passport", "sides": [
                              {"front": {"id": ")" +
                              kFrontUpper + R"("}}]})"},
        DocumentResultRow{"BackIdThatIsNoUUID",
                          output(R"("front": )" + side(kFront) + R"(, "back": )" + side("b")),
                          std::nullopt},
        DocumentResultRow{"NoFront", output(R"("back": )" + side(kBack)), std::nullopt},
        DocumentResultRow{"FrontIdThatIsNoUUID", output(R"("front": )" + side("f")), std::nullopt},
        DocumentResultRow{"GenericDocument",
                          output(R"("front": )" + side(kFront), "", "generic_document"),
                          std::nullopt},
        DocumentResultRow{"NoOutput", std::nullopt, std::nullopt},
        DocumentResultRow{"NullOutput", "null", std::nullopt},
        DocumentResultRow{"AString", R"("passport")", std::nullopt}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
