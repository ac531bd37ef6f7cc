#include "platform/media/capture_photo_output.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <turbojpeg.h>

#include <optional>

#include "platform/media/capture_error.h"
#include "platform/media/tests/capture_test_support.h"

namespace platform {
namespace {

using testing::SyntheticRig;

class PhotoCollector final : public CapturePhotoCaptureDelegate {
 public:
  void photoOutputWillCapturePhoto(const CapturePhotoOutput&,
                                   const CaptureResolvedPhotoSettings&) override {
    waitable.change([&] { ++willCapture; });
  }
  void photoOutputDidFinishProcessingPhoto(const CapturePhotoOutput&, const CapturePhoto& photo,
                                           std::exception_ptr error) override {
    waitable.change([&] {
      this->photo.emplace(photo);
      this->error = error;
    });
  }
  bool waitForAnswer() {
    return waitable.waitFor([&] { return photo.has_value(); });
  }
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

struct PhotoRig : SyntheticRig {
  std::shared_ptr<CapturePhotoOutput> photos = CapturePhotoOutput::make();
  PhotoRig() { session->addOutput(photos); }
};

struct DecodedJPEG {
  int width = 0;
  int height = 0;
  std::uint8_t blue = 0;
};

std::optional<DecodedJPEG> decode(const Data& jpeg) {
  tjhandle decoder = tjInitDecompress();
  DecodedJPEG decoded;
  int subsampling = 0;
  int colourspace = 0;
  auto* bytes = const_cast<unsigned char*>(jpeg.bytes.data());
  std::optional<DecodedJPEG> result;
  if (tjDecompressHeader3(decoder, bytes, jpeg.size(), &decoded.width, &decoded.height,
                          &subsampling, &colourspace) == 0) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(decoded.width) * decoded.height * 4);
    if (tjDecompress2(decoder, bytes, jpeg.size(), pixels.data(), decoded.width, 0, decoded.height,
                      TJPF_BGRA, 0) == 0) {
      decoded.blue = pixels[0];
      result = decoded;
    }
  }
  tjDestroy(decoder);
  return result;
}

struct ExifReading {
  int orientation = 0;
  long width = 0;
  long height = 0;
  bool hasDate = false;
};

ExifReading readExif(const Data& jpeg) {
  ExifReading reading;
  ExifData* exif = exif_data_new_from_data(jpeg.bytes.data(), static_cast<unsigned>(jpeg.size()));
  if (!exif) return reading;
  const auto order = exif_data_get_byte_order(exif);
  const auto number = [&](ExifIfd ifd, ExifTag tag) -> long {
    ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
    if (!entry) return 0;
    return entry->format == EXIF_FORMAT_SHORT ? exif_get_short(entry->data, order)
                                              : exif_get_long(entry->data, order);
  };
  reading.orientation = static_cast<int>(number(EXIF_IFD_0, EXIF_TAG_ORIENTATION));
  reading.width = number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION);
  reading.height = number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION);
  reading.hasDate = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  exif_data_unref(exif);
  return reading;
}

TEST(CapturePhotoOutputTest, APhotoIsTheNextFrameAsJPEGWithEXIF) {
  PhotoRig rig;
  rig.session->startRunning();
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
  const auto decoded = decode(*photo.fileDataRepresentation());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 640);
  EXPECT_EQ(decoded->height, 480);
  EXPECT_NEAR(decoded->blue, 7, 3) << "the frame's number survives the encoding";
  const auto exif = readExif(*photo.fileDataRepresentation());
  EXPECT_EQ(exif.orientation, 1);
  EXPECT_EQ(exif.width, 640);
  EXPECT_EQ(exif.height, 480);
  EXPECT_TRUE(exif.hasDate);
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
  rig.photos->setMaxPhotoDimensions({});
  rig.camera->setConnected(false);
  EXPECT_EQ(answer(CapturePhotoSettings()), CaptureError::noActiveConnection);
}

TEST(CapturePhotoOutputTest, AStopFailsTheRequestsStillWaiting) {
  PhotoRig rig;
  rig.session->startRunning();
  auto collector = std::make_shared<PhotoCollector>();
  rig.photos->capturePhoto(CapturePhotoSettings(), collector);
  rig.session->stopRunning();
  ASSERT_TRUE(collector->waitForAnswer());
  EXPECT_EQ(collector->errorCode(), CaptureError::sessionNotRunning);
  EXPECT_EQ(collector->willCapture, 0);
}

TEST(CapturePhotoOutputTest, PreparingChecksTheConnectionAndTheSettings) {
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
  EXPECT_TRUE(prepare(*rig.photos, {CapturePhotoSettings()}));
  CapturePhotoSettings large;
  large.maxPhotoDimensions = {4000, 3000};
  rig.photos->setMaxPhotoDimensions({1920, 1440});
  EXPECT_FALSE(prepare(*rig.photos, {large}));
  EXPECT_THROW(rig.photos->setContentAwareDistortionCorrectionEnabled(true), std::invalid_argument);
}

}  // namespace
}  // namespace platform
