// Document tasks: the module configuration from the task's documents, custom
// documents, capture type and NFC option in either key form; the applicant's
// preferences and the task id as input; the captured media from an output.

#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

// Every row in this file passes this definition, in the configuration, input and output suites
// alike, so a row's outcome depends only on its JSON.
constexpr const char* kDocument = "upload_document_photo";

// The fixed part of every document configuration.
std::string documentConfiguration(const std::string& members) {
  // The separating comma is added here, so `members` must come bare, with neither braces nor a
  // leading comma. A stray comma would make the expected text invalid JSON, and the row would fail
  // for a reason unrelated to the mapper.
  return R"({"allowModuleFinishViaBackend": false, "classifyDocument": true)" +
         (members.empty() ? std::string() : ", " + members) + "}";
}

// One row uses this text three times: as the task's custom document, as the expected entry in
// "customDocuments" and as the expected entry in "filter.extend". That works because the
// camel-case input form, "subTitle" included, is also the form of the output. The snake-case form
// "sub_title" is tried in a separate row with its own literals.
constexpr const char* kCustomDocument =
    R"({"country": "ITA", "id": "c1", "pages": 2, "subTitle": "S", "title": "T"})";

// An empty `policy` means that "nfcPolicy" must be missing from the configuration, not present as
// an empty string. The rows show the option matched as a whole word without regard to case:
// "rEQUIRED" gives "Required", while "not required" and "sometimes" give no policy and no failure.
// An option that is not text, such as the number 1, does fail, so that case is a plain row in the
// suite below.
MappingRow nfcRow(std::string name, const std::string& config, const std::string& policy) {
  // The capture type and an empty filter are expected even for a task that sets neither. With the
  // policy "Disabled" the members end in `"filter": {}, "nfcPolicy": "Disabled"`.
  return {std::move(name), kDocument, config,
          documentConfiguration(
              R"("captureType": "photo", "filter": {})" +
              (policy.empty() ? std::string() : R"(, "nfcPolicy": ")" + policy + "\""))};
}

// A "fails:" text stands for the expected decoding error in place of a configuration. A selection
// of unknown type is dropped, but it must still decode: "visa" with a country disappears quietly,
// while "visa" without one fails the whole task. Type names and capture types are case-sensitive,
// yet "Passport" is only dropped whereas the capture type "Photo" fails. Each custom document also
// adds a "generic_document" selection with its country and id, placed after the task's own
// selections. An empty custom list keeps "extend" as an empty list and adds no "include".
INSTANTIATE_TEST_SUITE_P(
    Document, TaskMapperConfigurationTest,
    ::testing::Values(
        MappingRow{"Empty", kDocument, "{}",
                   documentConfiguration(R"("captureType": "photo", "filter": {})")},
        nfcRow("NFCRequiredLowerCase", R"({"nfcOptions": "required"})", "Required"),
        nfcRow("NFCRequiredCapitalised", R"({"nfc_options": "Required"})", "Required"),
        nfcRow("NFCRequiredUpperCase", R"({"nfcOptions": "REQUIRED"})", "Required"),
        nfcRow("NFCRequiredMixedCase", R"({"nfc_options": "rEQUIRED"})", "Required"),
        nfcRow("NFCDisabled", R"({"nfcOptions": "disabled"})", "Disabled"),
        nfcRow("NFCOptional", R"({"nfcOptions": "OPTIONAL"})", "Optional"),
        nfcRow("NFCOtherWord", R"({"nfcOptions": "sometimes"})", ""),
        nfcRow("NFCTwoWords", R"({"nfcOptions": "not required"})", ""),
        nfcRow("NFCEmpty", R"({"nfcOptions": ""})", ""),
        nfcRow("CrossDeviceFlowIsNotUsed", R"({"forceCrossDeviceFlow": true})", ""),
        MappingRow{"KnownTypeKeptUnknownDropped", kDocument,
                   R"({"documentSelection": [
                       {"documentType": "passport", "issuingCountry": "GBR"},
                       {"documentType": "visa", "issuingCountry": "FRA"}]})",
                   documentConfiguration(R"("captureType": "photo", "filter": {"include": [
                       {"documentType": "passport", "issuingCountry": "GBR"}]})")},
        MappingRow{
            "TypeMatchIsCaseSensitive", kDocument,
            R"({"documentSelection": [{"documentType": "Passport", "issuingCountry": "GBR"}]})",
            documentConfiguration(R"("captureType": "photo", "filter": {})")},
        MappingRow{"SelectionInSnakeCase", kDocument,
                   R"({"document_selection": [{"document_type": "driving_licence",
                       "issuing_country": "DEU",
                       "config": {"country_name": "Germany", "nfc_processable": true}}]})",
                   documentConfiguration(R"("captureType": "photo", "filter": {"include": [
                       {"documentType": "driving_licence", "issuingCountry": "DEU"}]})")},
        MappingRow{"OneCustomDocument", kDocument,
                   std::string(R"({"customDocuments": [)") + kCustomDocument + "]}",
                   documentConfiguration(std::string(R"("captureType": "photo",
                       "customDocuments": [)") +
                                         kCustomDocument + R"(],
                       "filter": {"extend": [)" +
                                         kCustomDocument + R"(], "include": [
                         {"documentType": "generic_document", "issuingCountry": "ITA",
                          "id": "c1"}]})")},
        MappingRow{"SelectionsBeforeCustomDocuments", kDocument,
                   R"({"custom_documents": [{"country": "ESP", "id": "g", "pages": 1,
                                             "sub_title": "s", "title": "t"}],
                       "documentSelection": [
                         {"documentType": "residence_permit", "issuingCountry": "NLD"}]})",
                   documentConfiguration(R"("captureType": "photo",
                       "customDocuments": [{"country": "ESP", "id": "g", "pages": 1,
                                            "subTitle": "s", "title": "t"}],
                       "filter": {
                         "extend": [{"country": "ESP", "id": "g", "pages": 1, "subTitle": "s",
                                     "title": "t"}],
                         "include": [
                           {"documentType": "residence_permit", "issuingCountry": "NLD"},
                           {"documentType": "generic_document", "issuingCountry": "ESP",
                            "id": "g"}]})")},
        MappingRow{
            "EmptyCustomDocuments", kDocument, R"({"customDocuments": []})",
            documentConfiguration(
                R"("captureType": "photo", "customDocuments": [], "filter": {"extend": []})")},
        MappingRow{"VideoCapture", kDocument, R"({"capture_type": "video"})",
                   documentConfiguration(R"("captureType": "video", "filter": {})")},
        MappingRow{"CaptureTypeOfNoKind", kDocument, R"({"captureType": "Photo"})",
                   "fails: dataCorrupted"},
        MappingRow{"CustomDocumentWithoutTitle", kDocument,
                   R"({"customDocuments": [{"country": "ITA", "id": "c1", "pages": 2,
                                            "subTitle": "S"}]})",
                   "fails: keyNotFound"},
        MappingRow{"CustomDocumentPagesAsText", kDocument,
                   R"({"customDocuments": [{"country": "ITA", "id": "c1", "pages": "2",
                                            "subTitle": "S", "title": "T"}]})",
                   "fails: typeMismatch"},
        MappingRow{"SelectionWithoutCountry", kDocument,
                   R"({"documentSelection": [
                       {"documentType": "passport", "issuingCountry": "GBR"},
                       {"documentType": "visa"}]})",
                   "fails: keyNotFound"},
        MappingRow{"NFCOptionsNumber", kDocument, R"({"nfcOptions": 1})", "fails: typeMismatch"},
        MappingRow{"EmptyList", kDocument, "[]", "fails: typeMismatch"},
        MappingRow{"Null", kDocument, "null", "fails: valueNotFound"},
        MappingRow{"Text", kDocument, R"("passport")", "fails: typeMismatch"}),
    kit::testing::RowName());

// The expected "taskId" is in every successful result although no row's JSON contains it. Null, an
// empty list and an empty object all count as no preferences, which is more lenient than the
// configuration, where null and an empty list fail. The leniency ends there: a list with one
// element fails even if that element would be valid by itself. Preferences are passed on without a
// check of their words, so "xx" stays as the country, but a number in its place fails.
INSTANTIATE_TEST_SUITE_P(
    Document, TaskMapperInputTest,
    ::testing::Values(
        MappingRow{"EmptyList", kDocument, "[]", R"({"taskId": "t1"})"},
        MappingRow{"Null", kDocument, "null", R"({"taskId": "t1"})"},
        MappingRow{"EmptyObject", kDocument, "{}", R"({"taskId": "t1"})"},
        MappingRow{"CountryInSnakeCase", kDocument, R"({"preferred_user_country": "GBR"})",
                   R"({"preferredUserCountry": "GBR", "taskId": "t1"})"},
        MappingRow{"BothPreferencesUnchecked", kDocument,
                   R"({"preferredUserCountry": "xx", "preferredUserDocumentType": "anything"})",
                   R"({"preferredUserCountry": "xx", "preferredUserDocumentType": "anything",
                       "taskId": "t1"})"},
        MappingRow{"NonEmptyList", kDocument, R"([{"preferredUserCountry": "GBR"}])",
                   "fails: typeMismatch"},
        MappingRow{"Text", kDocument, R"("GBR")", "fails: typeMismatch"},
        MappingRow{"CountryNumber", kDocument, R"({"preferredUserCountry": 5})",
                   "fails: typeMismatch"}),
    kit::testing::RowName());

// The back is written before the front on purpose: the expected list starts with the front, so the
// order must come from the mapper and not from the text. The front's extra "type" member must not
// reach the result either.
constexpr const char* kFrontAndBack =
    R"({"documentType": "passport", "issuingCountry": "GBR", "sides": {
        "back": {"id": "b"}, "front": {"id": "f", "type": "front"}}})";

// The order is fixed as front, front video, back, back video, however the sides are written;
// AllFourParts lists them in nearly the reverse order. Videos get the type "document_video", and a
// chip read adds no entry. Ids are taken as they are, so "f" will do here although it is no UUID.
// An output that does not decode gives an empty list and no failure: without "issuingCountry" the
// front is not reported, even though its id is present.
INSTANTIATE_TEST_SUITE_P(
    Document, TaskMapperOutputTest,
    ::testing::Values(
        MappingRow{
            "FrontAndBack", kDocument, kFrontAndBack,
            R"([{"id": "f", "type": "document_photo"}, {"id": "b", "type": "document_photo"}])"},
        MappingRow{
            "AllFourParts", kDocument,
            R"({"documentType": "x", "issuingCountry": "y", "nfc": {"key": "k"}, "sides": {
                       "back_video": {"id": "bv"}, "back": {"id": "b"},
                       "front_video": {"id": "fv"}, "front": {"id": "f"}}})",
            R"([{"id": "f", "type": "document_photo"}, {"id": "fv", "type": "document_video"},
                       {"id": "b", "type": "document_photo"}, {"id": "bv", "type": "document_video"}])"},
        MappingRow{"NoSides", kDocument,
                   R"({"documentType": "x", "issuingCountry": "y", "sides": {}})", "[]"},
        MappingRow{"NoDocumentOutput", kDocument, R"("f")", "[]"},
        MappingRow{"WithoutIssuingCountry", kDocument,
                   R"({"documentType": "x", "sides": {"front": {"id": "f"}}})", "[]"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
