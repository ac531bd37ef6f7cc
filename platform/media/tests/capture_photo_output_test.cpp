/*
 * Follows a photo request from capturePhoto to its delegate, where the next camera frame comes
 * back as an encoded file or an error takes its place. A request has to be made before the frame
 * that should serve it is emitted, and the answer is awaited because it arrives through a
 * callback. The tests decode the file to check its pixels and metadata, then break one condition
 * at a time to see which error code results. Preparing settings is checked apart and needs no
 * running session.
 */
#include "platform/media/capture_photo_output.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/media/capture_error.h"
#include "platform/media/image_metadata.h"
#include "platform/media/tests/capture_test_support.h"
#include "platform/media/ui_image.h"

namespace platform {
namespace {

using testing::SyntheticRig;

// Records what the delegate is told. Both callbacks write through the waitable, so a test blocked
// in waitForAnswer wakes up when the answer comes.
class PhotoCollector final : public CapturePhotoCaptureDelegate {
 public:
  void photoOutputWillCapturePhoto(const CapturePhotoOutput&,
                                   const CaptureResolvedPhotoSettings&) override {
    waitable.change([&] { ++willCapture; });
  }
  void photoOutputDidFinishProcessingPhoto(const CapturePhotoOutput&, const CapturePhoto& photo,
                                           std::exception_ptr error) override {
    waitable.change([&] {
      // The parameters hide the members of the same names, hence the explicit this. Both are
      // stored in one change, so a waiter that sees the photo also sees its error.
      this->photo.emplace(photo);
      this->error = error;
    });
  }
  // A failed request delivers a photo object too, so the presence of a photo means answered and
  // not succeeded.
  bool waitForAnswer() {
    return waitable.waitFor([&] { return photo.has_value(); });
  }
  // Rethrows the stored exception to reach its code, and gives 0 when there is no error. An
  // exception that is not a MediaError passes through to the caller and fails the test.
  std::int64_t errorCode() const {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const MediaError& mediaError) {
      return mediaError.code();
    }
    return 0;
  }

  testing::Waitable waitable;
  int willCapture = 0;
  std::optional<CapturePhoto> photo;
  std::exception_ptr error;
};

// The base class and the photos member are built before the constructor body runs, so both the
// session and the output exist when they are joined. The session is left stopped for the test to
// start.
struct PhotoRig : SyntheticRig {
  std::shared_ptr<CapturePhotoOutput> photos = CapturePhotoOutput::make();
  PhotoRig() { session->addOutput(photos); }
};

TEST(CapturePhotoOutputTest, APhotoIsTheNextFrameAsJPEGWithEXIF) {
  PhotoRig rig;
  rig.session->startRunning();
  // Frames count from 0, so these are 0 to 6 and go by before any request exists. At 30 frames a
  // second frame 7 carries the time 7/30 s.
  rig.camera->emitVideoFrames(7);  // the photo is frame 7
  auto collector = std::make_shared<PhotoCollector>();
  CapturePhotoSettings settings;
  rig.photos->capturePhoto(settings, collector);
  rig.camera->emitVideoFrames(1);
  ASSERT_TRUE(collector->waitForAnswer());

  EXPECT_EQ(collector->error, nullptr);
  EXPECT_EQ(collector->willCapture, 1);
  const auto& photo = *collector->photo;
  EXPECT_EQ(photo.resolvedSettings().uniqueID, settings.uniqueID);
  EXPECT_EQ(photo.resolvedSettings().photoDimensions, (VideoDimensions{640, 480}));
  EXPECT_EQ(photo.timestamp(), MediaTime::make(7, 30));
  ASSERT_TRUE(photo.fileDataRepresentation());
  const auto& file = photo.fileDataRepresentation()->bytes;
  const auto decoded = UIImage::fromData(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->cgImage()->width(), 640);
  EXPECT_EQ(decoded->cgImage()->height(), 480);
  EXPECT_EQ(decoded->imageOrientation(), UIImage::Orientation::up);
  // Alpha, red, green, blue: the frame's number is in blue.
  EXPECT_NEAR(decoded->cgImage()->row(0)[3], 7, 3) << "the frame's number survives the encoding";
  const auto exif = ImageMetadata::read(file);
  ASSERT_TRUE(exif);
  EXPECT_EQ(exif->value("tiff:Orientation"), "1");
  EXPECT_EQ(exif->value("exif:PixelXDimension"), "640");
  EXPECT_EQ(exif->value("exif:PixelYDimension"), "480");
  // EXIF writes a date as YYYY:MM:DD HH:MM:SS, which is 19 characters. A missing tag becomes an
  // empty string and fails the check without an exception.
  EXPECT_EQ(exif->value("exif:DateTimeOriginal").value_or("").size(), 19u);
}

TEST(CapturePhotoOutputTest, AFrameWithoutAPictureGivesAPhotoWithoutData) {
  PhotoRig rig;
  rig.session->startRunning();
  auto collector = std::make_shared<PhotoCollector>();
  rig.photos->capturePhoto(CapturePhotoSettings(), collector);
  rig.camera->emitVideoFrameWithoutImage();
  ASSERT_TRUE(collector->waitForAnswer());
  EXPECT_EQ(collector->error, nullptr);
  EXPECT_FALSE(collector->photo->fileDataRepresentation());
}

TEST(CapturePhotoOutputTest, RequestsThatCannotBeServedFailWithACaptureError) {
  PhotoRig rig;
  // Emits a frame after each request, so a request wrongly accepted would be served and show up as
  // code 0 instead of leaving the wait hanging.
  const auto answer = [&](const CapturePhotoSettings& settings) {
    auto collector = std::make_shared<PhotoCollector>();
    rig.photos->capturePhoto(settings, collector);
    rig.camera->emitVideoFrames(1);
    EXPECT_TRUE(collector->waitForAnswer());
    return collector->errorCode();
  };
  EXPECT_EQ(answer(CapturePhotoSettings()), CaptureError::sessionNotRunning);
  rig.session->startRunning();
  CapturePhotoSettings best;
  best.photoQualityPrioritization = PhotoQualityPrioritization::quality;
  EXPECT_EQ(answer(best), CaptureError::unsupportedSettings);
  rig.photos->setMaxPhotoDimensions({320, 240});
  EXPECT_EQ(answer(CapturePhotoSettings()), CaptureError::unsupportedSettings)
      << "640x480 frames are above the bound";
  // An empty size lifts the bound again, so the lost camera is the only cause left for the last
  // failure.
  rig.photos->setMaxPhotoDimensions({});
  rig.camera->setConnected(false);
  EXPECT_EQ(answer(CapturePhotoSettings()), CaptureError::noActiveConnection);
}

TEST(CapturePhotoOutputTest, AStopFailsTheRequestsStillWaiting) {
  PhotoRig rig;
  rig.session->startRunning();
  auto collector = std::make_shared<PhotoCollector>();
  rig.photos->capturePhoto(CapturePhotoSettings(), collector);
  // No frame was emitted since the request, so it is still pending here and the stop itself has to
  // answer it. That is also why willCapture stays 0.
  rig.session->stopRunning();
  ASSERT_TRUE(collector->waitForAnswer());
  EXPECT_EQ(collector->errorCode(), CaptureError::sessionNotRunning);
  EXPECT_EQ(collector->willCapture, 0);
}

TEST(CapturePhotoOutputTest, PreparingChecksTheConnectionAndTheSettings) {
  // The handler writes to locals of this lambda by reference, so the lambda waits for the handler
  // before it returns.
  const auto prepare = [](CapturePhotoOutput& output, std::vector<CapturePhotoSettings> all) {
    testing::Waitable waitable;
    std::optional<bool> prepared;
    output.setPreparedPhotoSettingsArray(std::move(all), [&](bool ok, std::exception_ptr) {
      waitable.change([&] { prepared = ok; });
    });
    EXPECT_TRUE(waitable.waitFor([&] { return prepared.has_value(); }));
    return *prepared;
  };
  auto alone = CapturePhotoOutput::make();
  EXPECT_FALSE(prepare(*alone, {CapturePhotoSettings()}));
  PhotoRig rig;
  // The rig's session was never started; being joined to a camera is enough to prepare.
  EXPECT_TRUE(prepare(*rig.photos, {CapturePhotoSettings()}));
  CapturePhotoSettings large;
  large.maxPhotoDimensions = {4000, 3000};
  rig.photos->setMaxPhotoDimensions({1920, 1440});
  // 4000x3000 exceeds the output's bound of 1920x1440.
  EXPECT_FALSE(prepare(*rig.photos, {large}));
  EXPECT_THROW(rig.photos->setContentAwareDistortionCorrectionEnabled(true), std::invalid_argument);
}

}  // namespace
}  // namespace platform
