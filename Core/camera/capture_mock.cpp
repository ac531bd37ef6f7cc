#include "Core/camera/capture_mock.h"

#include <array>
#include <string_view>

#include "platform/coding/single_key_object.h"

namespace core {
namespace {

constexpr std::array<std::string_view, 3> kCases{"photo", "video", "error"};

}  // namespace

CaptureMock CaptureMock::decode(const platform::Decoder& decoder) {
  auto object = platform::decodeSingleKeyObject(decoder, kCases, "CaptureMock");
  auto payload = object.values.decode<std::string>("_0");
  if (object.caseName == "photo") return {Photo{std::move(payload)}};
  if (object.caseName == "video") return {Video{std::move(payload)}};
  return {Error{std::move(payload)}};
}

void CaptureMock::encode(platform::Encoder& encoder) const {
  std::visit(
      [&encoder](const auto& mock) {
        using Case = std::decay_t<decltype(mock)>;
        if constexpr (std::is_same_v<Case, Photo>) {
          platform::encodeSingleKeyObject(encoder, "photo").encode("_0", mock.url);
        } else if constexpr (std::is_same_v<Case, Video>) {
          platform::encodeSingleKeyObject(encoder, "video").encode("_0", mock.url);
        } else {
          platform::encodeSingleKeyObject(encoder, "error").encode("_0", mock.message);
        }
      },
      value);
}

}  // namespace core
