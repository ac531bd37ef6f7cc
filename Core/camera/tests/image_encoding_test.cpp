/*
 * Checks how images become JPEG data under a byte limit, with metadata in the EXIF segment, and
 * how resized copies are drawn. The search encodes the image and, while the result is too large,
 * tries a copy with sides of three quarters, until one fits or the sides get too short. Results
 * are decoded again and their EXIF is read with libexif directly, so the written bytes are judged
 * by a separate reader. Drawn copies depend on the main screen's scale, which is shared state that
 * the fixture sets and puts back.
 */
#include "Core/camera/image_encoding.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/device/screen.h"
#include "platform/media/tests/image_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::Data;
using platform::Size;
using platform::UIImage;
using Orientation = UIImage::Orientation;
using namespace platform::testing;

// ExifData is reference counted; dropping the one reference held here frees it with its entries.
struct ExifDataUnref {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The two properties as libexif itself reads them from the bytes.
struct ReadBack {
  // Stays empty when the tag is missing or does not start with the ASCII character code.
  std::optional<std::string> userComment;
  std::optional<int> orientation;
};

ReadBack readWithLibexif(const Data& jpeg) {
  std::unique_ptr<ExifData, ExifDataUnref> exif(
      exif_data_new_from_data(jpeg.bytes.data(), static_cast<unsigned>(jpeg.bytes.size())));
  ReadBack result;
  if (!exif) return result;
  const ExifByteOrder order = exif_data_get_byte_order(exif.get());
  // The entry still belongs to the ExifData, so its value is copied out before that is released.
  if (ExifEntry* e = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_USER_COMMENT)) {
    const std::string bytes(reinterpret_cast<const char*>(e->data), e->size);
    // An EXIF user comment starts with an eight byte character code. The length is given because
    // the literal contains zero bytes, at which the string would otherwise end after "ASCII".
    if (bytes.starts_with(std::string("ASCII\0\0\0", 8))) result.userComment = bytes.substr(8);
  }
  if (ExifEntry* e = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
    // A number of two bytes, stored in the byte order that the EXIF data declares.
    if (e->format == EXIF_FORMAT_SHORT) result.orientation = exif_get_short(e->data, order);
  }
  return result;
}

UIImage decoded(const Data& jpeg) {
  auto image = UIImage::fromData(jpeg.bytes);
  return image ? *image : UIImage();
}

// Drawn copies get the screen's scale: one, so that points are pixels here.
class ImageEncodingTest : public ::testing::Test {
 protected:
  // setBounds takes bounds and scale together, so both are saved even though the scale alone
  // changes.
  void SetUp() override {
    bounds = platform::Screen::main()->bounds();
    scale = platform::Screen::main()->scale();
    platform::Screen::main()->setBounds(bounds, 1);
  }
  // The main screen outlives the test, and a scale left behind would change the size of copies
  // drawn by later ones.
  void TearDown() override { platform::Screen::main()->setBounds(bounds, scale); }

  UIImage photo = UIImage(photoBitmap(160, 120));
  platform::Screen::Size bounds;
  double scale = 1;
};

TEST_F(ImageEncodingTest, APhotoThatFitsIsEncodedOnceMoreWithItsMetadata) {
  // The metadata brings its own sdkVersion, "0.0.1", but the version passed as the last argument
  // replaces it.
  const auto jpeg =
      jpegData(photo, 1'000'000, 0.8, {{"flow", "a/b"}, {"sdkVersion", "0.0.1"}}, "100.16.0");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(decoded(*jpeg).cgImage()->width(), 160);
  const auto exif = readWithLibexif(*jpeg);
  // The JSON encoder's defaults: keys as they sort, slashes escaped.
  EXPECT_EQ(exif.userComment, R"({"flow":"a\/b","sdkVersion":"100.16.0"})");
  EXPECT_EQ(exif.orientation, 1);
}

TEST_F(ImageEncodingTest, TheOrientationOfTheImageIsWritten) {
  const UIImage turned(photoBitmap(160, 120), 1, Orientation::right);
  const auto jpeg = jpegData(turned, 1'000'000, 0.8, {}, "1");
  ASSERT_TRUE(jpeg);
  // EXIF writes this quarter turn as 6 and upright as 1. The pixels stay as stored, so without the
  // tag the picture would be shown lying on its side.
  EXPECT_EQ(readWithLibexif(*jpeg).orientation, 6);
  EXPECT_EQ(readWithLibexif(*jpeg).userComment, R"({"sdkVersion":"1"})");
  EXPECT_EQ(decoded(*jpeg).imageOrientation(), Orientation::right);
}

TEST_F(ImageEncodingTest, MetadataThatTipsTheSizeOverTheLimitMakesTheCopySmaller) {
  // The plain encoding fits exactly; with its EXIF segment it would not.
  const auto plain = photo.jpegData(1.0);
  // The limit equals the size without EXIF, so the image alone passes and the added segment pushes
  // it over. One step down then gives 160 * 3/4 = 120 pixels.
  const int limit = static_cast<int>(plain->size());
  const auto jpeg = jpegData(photo, limit, 1.0, {}, "100.16.0");
  ASSERT_TRUE(jpeg);
  EXPECT_LE(jpeg->size(), static_cast<std::size_t>(limit));
  EXPECT_EQ(decoded(*jpeg).cgImage()->width(), 120);
  EXPECT_EQ(readWithLibexif(*jpeg).userComment, R"({"sdkVersion":"100.16.0"})");
}

TEST_F(ImageEncodingTest, TheSizeIsFoundAtFullQualityWhateverTheQualityAsked) {
  // At quality 0.1 the full image would just meet this limit. It still comes out smaller, because
  // the search measures copies at quality 1.0.
  const auto low = photo.jpegData(0.1);
  const auto jpeg = jpegData(photo, static_cast<int>(low->size()), 0.1, {}, "1");
  ASSERT_TRUE(jpeg);
  EXPECT_LT(decoded(*jpeg).cgImage()->width(), 160);
}

struct LimitRow {
  std::string name;
  int maxByteSize;
};

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class UnreachableLimitTest : public ImageEncodingTest,
                             public ::testing::WithParamInterface<LimitRow> {};

TEST_P(UnreachableLimitTest, GivesNothingNeverEmptyBytes) {
  EXPECT_EQ(jpegData(photo, GetParam().maxByteSize, 0.8, {}, "1"), std::nullopt);
  EXPECT_EQ(jpegData(photo, GetParam().maxByteSize, 0.8), std::nullopt);
}

// A limit of -1 must be compared as a signed number: turned into an unsigned size it would be
// huge, and any encoding would fit.
INSTANTIATE_TEST_SUITE_P(Limits, UnreachableLimitTest,
                         ::testing::Values(LimitRow{"below any JPEG", 200}, LimitRow{"zero", 0},
                                           LimitRow{"negative", -1}),
                         kit::testing::RowName());

TEST_F(ImageEncodingTest, TheSearchShrinksByQuartersAndStopsUnderTenPoints) {
  const auto full = jpegData(photo, 1'000'000, 0.9);
  ASSERT_TRUE(full);
  // When the first encoding fits, its bytes are returned as they are, with no EXIF added by this
  // overload.
  EXPECT_EQ(full, photo.jpegData(0.9));
  // One byte less than the full encoding forces exactly one step, from 160 x 120 to 120 x 90.
  const auto smaller = jpegData(photo, static_cast<int>(full->size()) - 1, 0.9);
  ASSERT_TRUE(smaller);
  EXPECT_EQ(decoded(*smaller).size(), (Size{120, 90}));
  // 12 x 9 points: the next copy would be 9 x 6.75.
  const UIImage tiny(photoBitmap(12, 9));
  EXPECT_EQ(jpegData(tiny, 1, 0.9), std::nullopt);
}

TEST_F(ImageEncodingTest, AnEmptyImageEncodesToNothing) {
  EXPECT_EQ(jpegData(UIImage(), 1'000'000, 0.8, {}, "1"), std::nullopt);
  EXPECT_EQ(jpegData(UIImage(), 1'000'000, 0.8), std::nullopt);
}

TEST_F(ImageEncodingTest, EncodingAtASizeAndScale) {
  // The size is in points: 40 x 30 at scale 2 gives 80 x 60 pixels.
  const auto jpeg = jpegData(photo, 0.9, Size{40, 30}, 2);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(decoded(*jpeg).cgImage()->width(), 80);
  EXPECT_EQ(decoded(*jpeg).cgImage()->height(), 60);
  EXPECT_EQ(jpegData(photo, 0.9, Size{0, 30}, 2), std::nullopt);
}

TEST_F(ImageEncodingTest, ResizedForDrawsAtTheScreensScale) {
  platform::Screen::main()->setBounds(bounds, 3);
  // Ten points at scale 3 are 30 pixels. The turn to the left is drawn into the copy, so its
  // orientation is up again.
  const auto copy = resizedFor(UIImage(photoBitmap(40, 20), 1, Orientation::left), Size{10, 20});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->scale(), 3);
  EXPECT_EQ(copy->cgImage()->width(), 30);
  EXPECT_EQ(copy->imageOrientation(), Orientation::up);
  EXPECT_EQ(resizedFor(photo, Size{-1, 20}), std::nullopt);
}

struct FitRow {
  std::string name;
  int width;
  int height;
  Orientation orientation;
  Size target;
  int expectedWidth;  // 0: nothing
  int expectedHeight;
};

class ResizedToFitTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(ResizedToFitTest, TheLongerSideOfTheTargetDecides) {
  const auto& row = GetParam();
  // The source has scale 2, yet the expected sizes are pixels and the copy has scale 1, so the
  // source's scale must not enter the result.
  const auto resized = resizedToFit(
      UIImage(plainBitmap(row.width, row.height, kGreen), 2, row.orientation), row.target);
  if (row.expectedWidth == 0) {
    EXPECT_EQ(resized, std::nullopt);
    return;
  }
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->cgImage()->width(), row.expectedWidth);
  EXPECT_EQ(resized->cgImage()->height(), row.expectedHeight);
  EXPECT_EQ(resized->scale(), 1);
  EXPECT_EQ(resized->imageOrientation(), Orientation::up);
  EXPECT_TRUE(resized->cgImage()->isOpaque());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The longer side of the target becomes the longer side of the picture as displayed: 4000 x 3000
// with 1000 gives 1000 x 750, and the same pixels turned right give 750 x 1000. The shorter side
// may even be negative: {-5, 20} still gives 20 x 15. With no positive longer side there is no
// copy.
INSTANTIATE_TEST_SUITE_P(
    Targets, ResizedToFitTest,
    ::testing::Values(
        FitRow{"landscape", 4000, 3000, Orientation::up, {1000, 500}, 1000, 750},
        FitRow{"turned right is portrait", 4000, 3000, Orientation::right, {1000, 500}, 750, 1000},
        FitRow{"portrait", 300, 400, Orientation::down, {50, 100}, 75, 100},
        FitRow{"scaled up", 40, 30, Orientation::up, {400, 400}, 400, 300},
        FitRow{"square", 30, 30, Orientation::leftMirrored, {10, 20}, 20, 20},
        FitRow{"only the longer target side counts", 40, 30, Orientation::up, {-5, 20}, 20, 15},
        FitRow{"zero target", 40, 30, Orientation::up, {0, 0}, 0, 0},
        FitRow{"negative target", 40, 30, Orientation::up, {-10, -20}, 0, 0},
        FitRow{"target not a number", 40, 30, Orientation::up, {kNaN, kNaN}, 0, 0}),
    kit::testing::RowName());

TEST(ResizedToFitEdgeTest, AnEmptyImageHasNothingToFit) {
  EXPECT_EQ(resizedToFit(UIImage(), Size{100, 100}), std::nullopt);
}

TEST(ResizedToFitEdgeTest, ACopyStartsWithoutTheMetadataOfItsSource) {
  UIImage image(plainBitmap(40, 30, kGreen));
  platform::ImageMetadata metadata;
  metadata.setValue("exif:UserComment", "source");
  image.setMetadata(metadata);
  // The copy is redrawn upright, so tags taken over from the source, its orientation for one,
  // could contradict the new pixels.
  EXPECT_EQ(resizedToFit(image, Size{20, 20})->metadata(), std::nullopt);
}

TEST(GetMetadataTest, ReadsThePhotosEXIFOrNothing) {
  const auto jpeg = UIImage(plainBitmap(16, 16, kGreen), 1, Orientation::down).jpegData(0.9);
  const auto metadata = getMetadata(*jpeg);
  ASSERT_TRUE(metadata);
  // EXIF writes upside down as 3, and the metadata gives the value as text.
  EXPECT_EQ(metadata->value("tiff:Orientation"), "3");
  // Bytes that are no image, such as an error page received in place of a photo, give nothing and
  // must not throw.
  EXPECT_EQ(getMetadata(Data::fromString("<html>not found</html>")), std::nullopt);
  EXPECT_EQ(getMetadata(Data()), std::nullopt);
}

}  // namespace
}  // namespace core
