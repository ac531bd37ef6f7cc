/*
 * Converts a scripted capture to and from an object with a single member, whose name selects the
 * variant's alternative. Both directions share the payload key, and the case names written by
 * encoding must match the list used for decoding.
 */
#include "Core/camera/capture_mock.h"

#include <array>
#include <string_view>

#include "platform/coding/coding.h"

namespace core {
namespace {

constexpr std::string_view kPayloadKey = "_0";

platform::URL decodeURL(const platform::KeyedDecodingContainer& values) {
  const auto text = values.decode<std::string>(std::string(kPayloadKey));
  if (auto url = platform::URL::fromString(text)) return *url;
  // The key is appended to the coding path so that the error points at the payload itself, not at
  // the object around it.
  throw platform::DecodingError::dataCorrupted(
      {values.codingPath().appending(platform::CodingKey{std::string(kPayloadKey), std::nullopt}),
       "Invalid URL string.", nullptr});
}

}  // namespace

void CaptureMock::encode(platform::Encoder& encoder) const {
  const std::string key(kPayloadKey);
  if (const auto* photo = std::get_if<Photo>(&value)) {
    platform::encodeSingleKeyObject(encoder, "photo").encode(key, photo->url.absoluteString());
  } else if (const auto* video = std::get_if<Video>(&value)) {
    platform::encodeSingleKeyObject(encoder, "video").encode(key, video->url.absoluteString());
  } else {
    // Photo and Video are ruled out by now, so Error is the alternative left to get.
    platform::encodeSingleKeyObject(encoder, "error").encode(key, std::get<Error>(value).message);
  }
}

CaptureMock CaptureMock::decode(const platform::Decoder& decoder) {
  static constexpr std::array<std::string_view, 3> names{"photo", "video", "error"};
  const auto object = platform::decodeSingleKeyObject(decoder, names, "CaptureMock");
  if (object.caseName == "photo") return photo(decodeURL(object.values));
  if (object.caseName == "video") return video(decodeURL(object.values));
  // Of the three names passed above, only "error" remains here; its text is taken as it is,
  // without URL parsing.
  return error(object.values.decode<std::string>(std::string(kPayloadKey)));
}

}  // namespace core
