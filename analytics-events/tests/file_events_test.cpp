// Media callback, upload and download events and the file they describe.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "analytics-events/download_event.h"
#include "analytics-events/media_callback_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"
#include "analytics-events/upload_event.h"
#include "platform/coding/coding_error.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;

// Covers the form with metadata and without the optional submission flag. The flag passed as
// nullopt must leave no key behind, not a null.
TEST(MediaCallbackEventTest, AsTheKitSendsIt) {
  const MediaCallbackEvent event("MediaCallbackTriggered", testing::sampleMetadata(), false,
                                 EventType::essential, AnalyticsModule::faceVideo, nullopt,
                                 FileInfo(FileInfo::FileType::file, "mp4", 3, nullopt),
                                 MediaCallbackEvent::Status::started);

  // Parsed values are compared, so blanks and key order do not matter, but a missing, extra or
  // null key fails. The run id is built from lower-case text and must come out upper case;
  // 1714558830.5 seconds must come out as 10:20:30.500000Z, with six decimals. The file has no
  // name, so "fileName" is absent.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "MediaCallbackTriggered",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential",
      "module": "FaceVideo",
      "fileInfo": {"fileType": "File", "fileExtension": "mp4", "fileSizeKB": 3},
      "status": "Started"})"));
}

// The counterpart of the test above: values that look empty but are present must be written.
TEST(MediaCallbackEventTest, PresentFalseSubmissionFlagIsWritten) {
  const MediaCallbackEvent event(
      "MediaCallbackTriggered", nullopt, false, EventType::essential, AnalyticsModule::document,
      false, FileInfo(nullopt, nullopt, 0, ""), MediaCallbackEvent::Status::completed);

  // `false`, 0 and "" are all given, so "continueWithPralixSubmission", "fileSizeKB" and
  // "fileName" appear. The nullopt metadata, file type and extension do not. An encoder that
  // tested for truth or emptiness instead of presence would drop the first three.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "MediaCallbackTriggered",
      "customerFacing": false, "eventType": "Essential", "module": "Document",
      "continueWithPralixSubmission": false,
      "fileInfo": {"fileSizeKB": 0, "fileName": ""}, "status": "Completed"})"));
}

// Capture details shared by two tests. Only the zoom varies, so the refusal test differs from the
// successful upload in the value that matters: 1.5 is written, NaN and infinity are not.
CaptureInfo fullCaptureInfo(double zoom) {
  return CaptureInfo(CaptureInfo::CaptureMethodUsed::camera,
                     CaptureOptions(CaptureOptions::CaptureFormat::photo,
                                    CaptureOptions::CameraModuleUsed::avfoundation),
                     nullopt, CameraSettings(Size(1920, 1080), zoom, 200, false),
                     std::set<CaptureInfo::CaptureWarnings>{CaptureInfo::CaptureWarnings::glare,
                                                            CaptureInfo::CaptureWarnings::blur},
                     true, CaptureInfo::FallbackReason::manualCaptureSelected);
}

// The deepest nesting in these tests: capture options, camera settings and a camera size inside
// the capture details, next to the file and the document.
TEST(UploadEventTest, WritesFileCaptureAndDocumentDetails) {
  const UploadEvent event(
      "DocumentUpload", testing::sampleMetadata(), false, EventType::essential,
      AnalyticsModule::document, UploadEvent::Status::completed,
      FileInfo(FileInfo::FileType::snapshot, "jpeg", 2048, "front.jpg"), fullCaptureInfo(1.5),
      DocumentProperties("GBR", "passport", DocumentProperties::Format::folded,
                         DocumentProperties::Side::front, true, false, nullopt));

  // The warnings are a set, so their order carries no meaning. The helper sorts the array at that
  // JSON pointer in the encoded event only, which is why the literal must list "Blur" before
  // "Glare" itself. Numbers compare by value, so 1920 matches whether the encoder writes it as an
  // integer or a floating-point number. The two nullopt arguments, one in the capture details and
  // one in the document, leave no key.
  EXPECT_EQ(testing::withSortedSets(encodeJSON(event), {"/captureInfo/captureWarnings"}),
            json::parse(R"({
      "identifier": "DocumentUpload",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential",
      "module": "Document",
      "status": "Completed",
      "fileInfo": {"fileType": "Snapshot", "fileExtension": "jpeg", "fileSizeKB": 2048,
                   "fileName": "front.jpg"},
      "captureInfo": {
        "captureMethodUsed": "Camera",
        "captureOptions": {"captureFormat": "Photo", "cameraModuleUsed": "AVFoundation"},
        "cameraSettings": {"cameraSize": {"width": 1920, "height": 1080}, "zoom": 1.5,
                           "iso": 200, "torch": false},
        "captureWarnings": ["Blur", "Glare"],
        "hasFallback": true,
        "fallbackReason": "ManualCaptureSelected"},
      "documentProperties": {"country": "GBR", "docType": "passport", "format": "Folded",
                             "side": "Front", "hasMrz": true, "autoCaptureSupported": false}})"));
}

TEST(UploadEventTest, NonFiniteZoomIsRefused) {
  // JSON has no notation for either value, so the encoder has to report them rather than write
  // something a reader would misread.
  for (const double zoom :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // The event is built outside the throw check, so it must accept the odd zoom; the error has to
    // come from encoding. The file details are all absent and the document is left out, which
    // leaves the zoom as the unusual part.
    const UploadEvent event("DocumentUpload", nullopt, false, EventType::essential,
                            AnalyticsModule::document, UploadEvent::Status::error,
                            FileInfo(nullopt, nullopt, nullopt, nullopt), fullCaptureInfo(zoom),
                            nullopt);
    // The value sits three levels down, in the camera settings of the capture details, and the
    // error must still reach the caller of the whole encoding. The message prints which of the two
    // values was let through.
    EXPECT_THROW(analyticsJSONEncoder().encodeToString(event), platform::EncodingError) << zoom;
  }
}

TEST(DownloadEventTest, WritesStatusBeforeFile) {
  // The first argument after the identifier is the metadata, absent here, so "eventMetadata" must
  // not appear in the result.
  const DownloadEvent event("ModelDownload", nullopt, true, EventType::behavioural,
                            AnalyticsModule::faceMotion, DownloadEvent::Status::timeout,
                            FileInfo(FileInfo::FileType::mlModel, "tflite", 5120, nullopt));

  // `mlModel` is written "MlModel", not "MLModel", and the file has no name, so no "fileName" is
  // expected.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "ModelDownload",
      "customerFacing": true, "eventType": "Behavioural", "module": "FaceMotion",
      "status": "Timeout",
      "fileInfo": {"fileType": "MlModel", "fileExtension": "tflite", "fileSizeKB": 5120}})"));
}

}  // namespace
}  // namespace eventline
