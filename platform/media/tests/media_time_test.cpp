/*
 * Checks that times held as a value over a timescale compare and add exactly, and that an audio
 * buffer's duration comes out as such a time.
 */
#include "platform/media/media_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/sample_buffer.h"

namespace platform {
namespace {

TEST(MediaTimeTest, ComparesTheNumbersExactlyAcrossTimescales) {
  EXPECT_EQ(MediaTime::make(1, 25), MediaTime::make(40, 1000));
  EXPECT_LT(MediaTime::make(1, 25), MediaTime::make(41, 1000));
  EXPECT_GT(MediaTime::make(1'000'000'001, 1'000'000'000), MediaTime::make(1, 1));
  // An invalid time sorts below even a negative one.
  EXPECT_LT(MediaTime::invalid(), MediaTime::make(-5, 1));
  EXPECT_EQ(MediaTime::invalid(), MediaTime{});
}

TEST(MediaTimeTest, AddsInACommonTimescale) {
  const auto sum = MediaTime::make(1, 25) + MediaTime::make(1, 44100);
  // Checked apart from the sum, since equality ignores the timescale.
  EXPECT_EQ(sum.timescale, 44100);
  // 1/25 is 1764/44100, and one more makes 1765.
  EXPECT_EQ(sum, MediaTime::make(1765, 44100));
  EXPECT_EQ(MediaTime::make(3, 2) - MediaTime::make(1, 2), MediaTime::make(1, 1));
  EXPECT_FALSE((MediaTime::invalid() + MediaTime::zero()).isValid());
  EXPECT_TRUE(std::isnan(MediaTime::invalid().seconds()));
  EXPECT_DOUBLE_EQ(MediaTime::make(3, 4).seconds(), 0.75);
}

TEST(SampleBufferTest, AudioDurationFollowsFromSamplesAndRate) {
  const auto buffer =
      SampleBuffer::audio({44100, 2}, std::vector<std::int16_t>(882 * 2), MediaTime::make(7, 1));
  EXPECT_EQ(buffer->mediaType(), CaptureMediaType::audio);
  EXPECT_EQ(buffer->numSamples(), 882);
  // Two channels share the 1764 values, so 882 samples at 44100 a second last 1/50 s.
  EXPECT_EQ(buffer->duration(), MediaTime::make(1, 50));
  EXPECT_EQ(buffer->imageBuffer(), nullptr);
  // Three values do not divide between two channels.
  EXPECT_THROW(SampleBuffer::audio({44100, 2}, std::vector<std::int16_t>(3), MediaTime::zero()),
               std::invalid_argument);
}

}  // namespace
}  // namespace platform
