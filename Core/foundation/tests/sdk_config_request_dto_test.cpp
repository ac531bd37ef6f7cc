/*
 * Pins the JSON form of the SDK configuration request and where its system details come from. A
 * recording device stands in for the real one, so a test can compare both the values built and the
 * exact list of reads. The encoding tests compare whole strings, so key names, key order and
 * nesting all count, and the decoding tests check that incomplete or mistyped input throws.
 */
#include "Core/foundation/sdk_config_request_dto.h"

#include <gtest/gtest.h>

#include <vector>

#include "Core/foundation/json_coders.h"
#include "platform/coding/coding.h"

namespace core {
namespace {

class RecordingDevice : public DeviceInfoProviding {
 public:
  // Mutable because the overrides that append to it are const.
  mutable std::vector<std::string> reads;
  std::string modelName() const override {
    reads.push_back("modelName");
    return "Model Name";
  }
  std::string systemName() const override {
    reads.push_back("systemName");
    return "Linux";
  }
  std::string systemVersion() const override {
    reads.push_back("systemVersion");
    return "12";
  }
  std::string modelIdentifier() const override {
    reads.push_back("modelIdentifier");
    return "model-id";
  }
};

TEST(SDKConfigRequestDTOTest, SourceIsFixed) {
  const SDKConfigRequestDTO dto("1.2.3", {SystemInfo::placeholder});
  EXPECT_EQ(dto.sdkSource, "pralix-ios-sdk");
  EXPECT_EQ(dto.sdkVersion, "1.2.3");
}

TEST(SDKConfigRequestDTOTest, SnakeCaseBodyOfTheConfigurationRequest) {
  const SDKConfigRequestDTO dto("100.16.0", {SystemInfo::placeholder});
  // The snake-case encoder rewrites keys only: osVersion becomes os_version, while values such as
  // "iPhone" keep their case.
  EXPECT_EQ(
      snakeEncoder().encodeToString(dto),
      R"({"sdk_source":"pralix-ios-sdk","sdk_version":"100.16.0","sdk_metadata":{"system":{"model":"iPhone","os":"iOS","os_version":"Test"}}})");
}

TEST(SystemInfoTest, PlaceholderEncodesWithFieldNamesAsKeys) {
  EXPECT_EQ(platform::JSONEncoder().encodeToString(SystemInfo::placeholder),
            R"({"model":"iPhone","os":"iOS","osVersion":"Test"})");
}

TEST(SystemInfoTest, BuildReadsTheModelNameNotTheIdentifier) {
  RecordingDevice device;
  const SystemInfo info = SystemInfo::build(device);
  EXPECT_EQ(info, (SystemInfo{"Model Name", "Linux", "12"}));
  // Comparing the full list also fails on an extra read, so a call to modelIdentifier would show
  // up here even if its result were dropped.
  EXPECT_EQ(device.reads, (std::vector<std::string>{"modelName", "systemName", "systemVersion"}));
}

TEST(SystemInfoTest, DecodingRequiresEveryKey) {
  EXPECT_EQ(platform::JSONDecoder().decode<SystemInfo>(R"({"model":"m","os":"o","osVersion":"v"})"),
            (SystemInfo{"m", "o", "v"}));
  EXPECT_THROW(platform::JSONDecoder().decode<SystemInfo>(R"({"model":"m","os":"o"})"),
               platform::DecodingError);
  // A number is not turned into text: osVersion given as 1 throws, just as the missing key does
  // above.
  EXPECT_THROW(
      platform::JSONDecoder().decode<SystemInfo>(R"({"model":"m","os":"o","osVersion":1})"),
      platform::DecodingError);
  EXPECT_THROW(platform::JSONDecoder().decode<SDKConfigRequestDTO::Metadata>("{}"),
               platform::DecodingError);
  EXPECT_EQ(platform::JSONDecoder()
                .decode<SDKConfigRequestDTO::Metadata>(
                    R"({"system":{"model":"m","os":"o","osVersion":"v"}})")
                .system.os,
            "o");
}

}  // namespace
}  // namespace core
