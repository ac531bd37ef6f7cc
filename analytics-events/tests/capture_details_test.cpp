// The capture records that upload events carry.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <unordered_set>

#include "analytics-events/capture_feedback.h"
#include "analytics-events/capture_info.h"
#include "analytics-events/document.h"
#include "analytics-events/document_processing.h"
#include "analytics-events/mrz_extraction.h"
#include "analytics-events/tests/event_json.h"
#include "platform/coding/coding_error.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using testing::encodeJSON;
using testing::encoding;
using testing::EncodingCase;
using Warning = CaptureInfo::CaptureWarnings;

TEST(CaptureDetailsTest, CameraCaptureMatchesGoldenJSON) {
  // Each field has a value, so a key that is missing, misspelled or swapped with a neighbour shows
  // up in the comparison. Glare is listed twice on purpose: the set keeps one, which leaves two
  // warnings in the output.
  const CaptureInfo info(
      CaptureInfo::CaptureMethodUsed::camera,
      CaptureOptions(CaptureOptions::CaptureFormat::video,
                     CaptureOptions::CameraModuleUsed::avfoundation),
      CameraCapabilities(CameraCapabilities::CameraType::embedded, Size(3840, 2160), Size(640, 480),
                         10.0, 1.0, 0.5, 3200, 50, 10, true),
      CameraSettings(Size(1920, 1080), 1.5, 400, false),
      std::set<Warning>{Warning::glare, Warning::blur, Warning::glare}, true,
      CaptureInfo::FallbackReason::manualCaptureSelected);

  const json written = encodeJSON(info);

  // The warnings are sorted first, so the expected array is alphabetical whatever order the set is
  // written in.
  EXPECT_EQ(testing::withSortedSets(written, {"/captureWarnings"}), json::parse(R"({
      "captureMethodUsed": "Camera",
      "captureOptions": {"captureFormat": "Video", "cameraModuleUsed": "AVFoundation"},
      "cameraCapabilities": {"cameraType": "Embedded",
                             "cameraSizeMax": {"width": 3840, "height": 2160},
                             "cameraSizeMin": {"width": 640, "height": 480},
                             "zoomMax": 10, "zoomMin": 1, "zoomStep": 0.5,
                             "isoMax": 3200, "isoMin": 50, "isoStep": 10, "hasTorch": true},
      "cameraSettings": {"cameraSize": {"width": 1920, "height": 1080}, "zoom": 1.5,
                         "iso": 400, "torch": false},
      "captureWarnings": ["Blur", "Glare"],
      "hasFallback": true,
      "fallbackReason": "ManualCaptureSelected"})"));
  // Fractions survive, counts stay integers.
  EXPECT_TRUE(written.at("cameraSettings").at("zoom").is_number_float());
  // The golden comparison cannot show this, because the JSON library treats 400 and 400.0 as equal
  // when it compares numbers. The stored number type therefore needs its own check.
  EXPECT_TRUE(written.at("cameraSettings").at("iso").is_number_integer());
}

TEST(CaptureDetailsTest, DocumentWithChipMatchesGoldenJSON) {
  // Two nested records under separate keys. Country, document type and version are free text and
  // come out unchanged, while format and side are enumerations written under their capitalised
  // names.
  const Document document(NfcProperties(true, 6),
                          DocumentProperties("GBR", "passport", DocumentProperties::Format::folded,
                                             DocumentProperties::Side::front, true, false, "2019"));

  EXPECT_EQ(encodeJSON(document), json::parse(R"({
      "nfcProperties": {"nfcSupport": true, "canLength": 6},
      "properties": {"country": "GBR", "docType": "passport", "format": "Folded",
                     "side": "Front", "hasMrz": true, "autoCaptureSupported": false,
                     "version": "2019"}})"));
}

TEST(CaptureDetailsTest, NonFiniteZoomIsRefused) {
  // The other settings are absent, so the zoom is the only value that can cause the exception.
  const CameraSettings settings(std::nullopt, std::numeric_limits<double>::quiet_NaN(),
                                std::nullopt, std::nullopt);
  EXPECT_THROW(encodeJSON(settings), platform::EncodingError);

  // The sixth argument is the zoom step, which shows that the refusal also covers this record and
  // infinity, not just NaN in the settings.
  const CameraCapabilities capabilities(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::numeric_limits<double>::infinity(),
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_THROW(encodeJSON(capabilities), platform::EncodingError);
}

// Holds no state of its own; it exists so that each encoding case below runs as a separate test.
class CaptureRecordTest : public ::testing::TestWithParam<EncodingCase> {};

// Both sides are compared as parsed JSON, so spacing and key order in the expected text don't
// matter, while an extra or missing key fails the case.
TEST_P(CaptureRecordTest, WritesPresentFieldsOnly) {
  const json written = GetParam().encode();
  EXPECT_EQ(written, json::parse(GetParam().expected));
  EXPECT_FALSE(testing::containsNull(written));
}

// The rows probe the line between absent and present. An absent optional leaves no key, down to
// "{}" when nothing is set, whereas a zero retry count, a false fallback flag and an empty warning
// set are all written. The detection time 1234567890123 does not fit in 32 bits, so a narrowing
// conversion on the way to JSON would change it. The rows with every field filled also pin the
// order of constructor arguments, where neighbours share a type and a swap would still compile.
INSTANTIATE_TEST_SUITE_P(
    Records, CaptureRecordTest,
    ::testing::Values(
        EncodingCase{
            "CaptureInfoWithMethodOnly",
            encoding(CaptureInfo(CaptureInfo::CaptureMethodUsed::nfc, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt)),
            R"({"captureMethodUsed": "NFC"})"},
        EncodingCase{
            "PresentEmptyWarnings",
            encoding(CaptureInfo(CaptureInfo::CaptureMethodUsed::upload, std::nullopt, std::nullopt,
                                 std::nullopt, std::set<Warning>{}, false, std::nullopt)),
            R"({"captureMethodUsed": "Upload", "captureWarnings": [],
                         "hasFallback": false})"},
        EncodingCase{"CaptureOptionsAlwaysBothKeys",
                     encoding(CaptureOptions(CaptureOptions::CaptureFormat::photo,
                                             CaptureOptions::CameraModuleUsed::camera2)),
                     R"({"captureFormat": "Photo", "cameraModuleUsed": "Camera2"})"},
        EncodingCase{"DocumentPropertiesSideOnly",
                     encoding(DocumentProperties(std::nullopt, std::nullopt, std::nullopt,
                                                 DocumentProperties::Side::back, std::nullopt,
                                                 std::nullopt, std::nullopt)),
                     R"({"side": "Back"})"},
        EncodingCase{
            "ProcessingWithZeroRetries",
            encoding(DocumentProcessing(0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt)),
            R"({"captureRetryCount": 0})"},
        EncodingCase{"ProcessingWithEveryField",
                     encoding(DocumentProcessing(2, 1, 3, false, 1234567890123, true, false, true)),
                     R"({"captureRetryCount": 2, "rejectionCount": 1, "maxRetryCount": 3,
                         "blocking": false, "detectionTakenTime": 1234567890123,
                         "mrzExtracted": true, "hasNfcKey": false, "deviceNfcCapable": true})"},
        EncodingCase{"MrzExtractionWithCounts", encoding(MrzExtraction(1500, 900, 45, 30)),
                     R"({"duration": 1500, "frameProcessDuration": 900, "emittedFrameCount": 45,
                         "processedFrameCount": 30})"},
        EncodingCase{"EmptyDocument", encoding(Document(std::nullopt, std::nullopt)), "{}"},
        EncodingCase{
            "EmptyCameraSettings",
            encoding(CameraSettings(std::nullopt, std::nullopt, std::nullopt, std::nullopt)), "{}"},
        EncodingCase{
            "EmptyCameraCapabilities",
            encoding(CameraCapabilities(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt)),
            "{}"},
        EncodingCase{"EmptyFeedback",
                     encoding(CaptureFeedback(std::nullopt, std::nullopt, std::nullopt)), "{}"},
        EncodingCase{
            "FullFeedback",
            encoding(CaptureFeedback(CaptureFeedback::Source::remote, CaptureFeedback::Level::error,
                                     CaptureFeedback::ModelType::documentCopy)),
            R"({"source": "Remote", "level": "Error", "type": "DocumentCopy"})"},
        EncodingCase{
            "EmptyMrzExtraction",
            encoding(MrzExtraction(std::nullopt, std::nullopt, std::nullopt, std::nullopt)), "{}"},
        EncodingCase{"EmptyNfcProperties", encoding(NfcProperties(std::nullopt, std::nullopt)),
                     "{}"}),
    kit::testing::RowName());

TEST(CaptureFeedbackTest, EqualityAndHashCoverEveryFieldAndItsPresence) {
  using Source = CaptureFeedback::Source;
  using Level = CaptureFeedback::Level;
  using Type = CaptureFeedback::ModelType;
  // The reference value for the comparisons below: each field is present, so a variant can differ
  // by dropping a field as well as by changing it.
  const CaptureFeedback base(Source::device, Level::warning, Type::blur);

  EXPECT_EQ(base, CaptureFeedback(Source::device, Level::warning, Type::blur));
  // Equal values must hash alike or the unordered set further down could store duplicates. Unequal
  // values may collide, so nothing is asserted about their hashes.
  EXPECT_EQ(std::hash<CaptureFeedback>{}(base), std::hash<CaptureFeedback>{}(CaptureFeedback(
                                                    Source::device, Level::warning, Type::blur)));
  // Two absent fields count as equal, so wholly empty records are equal too.
  EXPECT_EQ(CaptureFeedback(std::nullopt, std::nullopt, std::nullopt),
            CaptureFeedback(std::nullopt, std::nullopt, std::nullopt));

  // Each entry differs from the base in exactly one field. The first three drop level, source and
  // type in turn, the next three change source, level and type to another value, and the last
  // changes the type again. An equality operator that skipped a field would therefore match at
  // least one of them.
  const std::vector<CaptureFeedback> others = {
      CaptureFeedback(Source::device, std::nullopt, Type::blur),
      CaptureFeedback(std::nullopt, Level::warning, Type::blur),
      CaptureFeedback(Source::device, Level::warning, std::nullopt),
      CaptureFeedback(Source::remote, Level::warning, Type::blur),
      CaptureFeedback(Source::device, Level::error, Type::blur),
      CaptureFeedback(Source::device, Level::warning, Type::glare),
      // The first case of each enumeration, against absence.
      CaptureFeedback(Source::device, Level::warning, Type::cameraInactive),
  };
  // The JSON of the failing entry is printed, which tells which field was ignored.
  for (const auto& other : others) EXPECT_NE(base, other) << encodeJSON(other).dump();

  // A set holds each distinct combination once.
  std::unordered_set<CaptureFeedback> set(others.begin(), others.end());
  // The seven entries differ from one another as well as from the base, so adding the base makes
  // eight. The two inserts after it repeat the base and the first entry and must leave the size at
  // eight, which needs hash and equality to agree.
  set.insert(base);
  set.insert(CaptureFeedback(Source::device, Level::warning, Type::blur));
  set.insert(CaptureFeedback(Source::device, std::nullopt, Type::blur));
  EXPECT_EQ(set.size(), others.size() + 1);
}

}  // namespace
}  // namespace eventline
