/*
 * Builds a public media result from an untyped message body, checking it part by part and giving
 * up at the first part that doesn't fit. makeMediaResult takes the media map out of the body, has
 * captureModule settle the kind and fileData the bytes, then reads the file type; the kind picks
 * the result class. The order matters for the log, as a body with several faults is reported for
 * the earliest one.
 */
#include "Core/web-bridge/web_media_result_builder.h"

#include <cmath>
#include <cstdint>

#include "Core/web-bridge/bridge_message_receipt.h"
#include "public-api/face_photo_media_result.h"
#include "public-api/face_video_media_result.h"

namespace core {

namespace {

// The pointer leads into the map and holds only while the map lives unchanged; null means the key
// is absent.
const UntypedValue* member(const UntypedMap& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

std::string summary(const UntypedValue* value) {
  return summarizeBridgeValue(value ? std::optional<UntypedValue>(*value) : std::nullopt);
}

// The byte of a number: its lowest eight bits.
std::optional<std::uint8_t> byteOf(std::int64_t integer) {
  // The detour through the unsigned type gives negative numbers a defined bit pattern: 300 becomes
  // 44 and -2 becomes 254.
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(integer) & 0xFFu);
}

// None when the number is not finite or too large for an integer.
std::optional<std::uint8_t> byteOf(double real) {
  // The limit lies just below 2^63, about 9.22e18, past which the cast to a 64-bit integer would
  // be undefined. The cast drops the fraction toward zero, so 65.9 gives 65.
  if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) return std::nullopt;
  return byteOf(static_cast<std::int64_t>(real));
}

// The byte an element stands for; none for what is no number (the page's
// booleans included) or no finite integer-sized value.
std::optional<std::uint8_t> byteOf(const UntypedValue& value) {
  if (const auto* number = value.get<NumberObject>()) {
    // Must come before the number is read, or the page's true would pass as the byte 1.
    if (number->isBooleanSingleton()) return std::nullopt;
    // The integer form is tried first because a double can't hold every large 64-bit integer
    // exactly, and the low bits are the ones kept here.
    if (auto held = number->integerValue()) return byteOf(*held);
    return byteOf(number->doubleValue());
  }
  if (const auto* held = value.get<std::int64_t>()) return byteOf(*held);
  if (const auto* real = value.get<double>()) return byteOf(*real);
  return std::nullopt;
}

// The bytes of every element, or none when one is no byte.
template <class Elements>
std::optional<std::vector<std::uint8_t>> bytesOf(const Elements& elements) {
  // An empty list gives an empty vector, not none, so fileData can report the two cases
  // differently.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(elements.size());
  for (const auto& element : elements) {
    const auto byte = byteOf(element);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

}  // namespace

std::shared_ptr<portica::MediaResult> WebMediaResultBuilder::makeMediaResult(
    const std::optional<UntypedValue>& body, const std::string& instructionID) const {
  const auto* array = body ? body->get<UntypedArray>() : nullptr;
  // front() is reached only for a non-empty array. A missing body, another type, an empty array or
  // a first element that is no map all end as null here; further elements are ignored.
  const auto* media = array && !array->empty() ? array->front().get<UntypedMap>() : nullptr;
  if (!media) {
    logger_->error(
        [&] { return "onMedia payload has unexpected shape: " + summarizeBridgeValue(body); });
    return nullptr;
  }
  const auto module = captureModule(*media);
  // No record here, since captureModule has already logged the cause.
  if (!module) return nullptr;
  auto data = fileData(*media);
  if (!data) {
    logger_->error("onMedia: failed to build fileData from bytes");
    return nullptr;
  }
  const auto* fileTypeValue = member(*media, "fileType");
  const auto* fileType = fileTypeValue ? fileTypeValue->get<std::string>() : nullptr;
  if (!fileType || fileType->empty()) {
    logger_->error(
        [&] { return "onMedia payload missing `fileType` String: " + summary(fileTypeValue); });
    return nullptr;
  }
  portica::MediaFile mediaFile{std::move(*data), *fileType};
  switch (*module) {
    case covenary::CaptureModule::document:
      // The document path can still fail on its metadata and takes the file by reference; the two
      // face results need nothing more and take it by move.
      return makeDocumentMediaResult(*media, instructionID, mediaFile);
    case covenary::CaptureModule::facePhoto:
      return std::make_shared<portica::FacePhotoMediaResult>(instructionID, std::move(mediaFile));
    case covenary::CaptureModule::faceVideo:
      return std::make_shared<portica::FaceVideoMediaResult>(instructionID, std::move(mediaFile));
    default:
      return nullptr;
  }
}

std::optional<covenary::CaptureModule> WebMediaResultBuilder::captureModule(
    const UntypedMap& media) const {
  const auto* typeValue = member(media, "type");
  const auto* type = typeValue ? typeValue->get<std::string>() : nullptr;
  if (!type) {
    logger_->error([&] {
      return "onMedia payload missing `type` field: " + summarizeBridgeValue(UntypedValue(media));
    });
    return std::nullopt;
  }
  const auto module = platform::fromRawValue<covenary::CaptureModule>(*type);
  if (!module) {
    // A module name is short; a longer text is no name and is not repeated.
    logger_->error([&] {
      // A text of exactly 64 characters is still shown in full, one of 65 only as a summary.
      const std::string shown = type->size() <= 64 ? *type : summarizeBridgeValue(*typeValue);
      return "onMedia type '" + shown + "' does not map to any CaptureModule";
    });
  }
  return module;
}

std::optional<platform::Data> WebMediaResultBuilder::fileData(const UntypedMap& media) const {
  const auto* bytesValue = member(media, "bytes");
  std::optional<std::vector<std::uint8_t>> bytes;
  if (const auto* base64 = bytesValue ? bytesValue->get<std::string>() : nullptr) {
    // Text that doesn't decode leaves bytes unset and ends in the same error as a missing member;
    // the other forms aren't tried for it.
    if (auto decoded = platform::Data::fromBase64(*base64)) bytes = std::move(decoded->bytes);
  } else if (const auto* packed = bytesValue ? bytesValue->get<UntypedNumbers>() : nullptr) {
    bytes = bytesOf(packed->values);
  } else if (const auto* numbers = bytesValue ? bytesValue->get<UntypedArray>() : nullptr) {
    bytes = bytesOf(*numbers);
  }
  if (!bytes) {
    logger_->error(
        [&] { return "onMedia payload missing `bytes` as [NSNumber]: " + summary(bytesValue); });
    return std::nullopt;
  }
  if (bytes->empty()) {
    logger_->error("onMedia bytes array is empty");
    return std::nullopt;
  }
  return platform::Data(std::move(*bytes));
}

std::shared_ptr<portica::DocumentMediaResult> WebMediaResultBuilder::makeDocumentMediaResult(
    const UntypedMap& media, const std::string& key, const portica::MediaFile& mediaFile) const {
  const auto* metadataValue = member(media, "metadata");
  const auto* metadata = metadataValue ? metadataValue->get<UntypedMap>() : nullptr;
  // Null covers missing metadata, a missing field and a field that is no text, so one check below
  // handles them all. An empty text passes.
  const auto text = [&](const std::string& name) -> const std::string* {
    const auto* value = metadata ? member(*metadata, name) : nullptr;
    return value ? value->get<std::string>() : nullptr;
  };
  const auto* side = text("side");
  const auto* type = text("type");
  const auto* issuingCountry = text("issuingCountry");
  if (!side || !type || !issuingCountry) {
    logger_->error([&] {
      return "onMedia document payload missing required metadata fields: " + summary(metadataValue);
    });
    return nullptr;
  }
  return std::make_shared<portica::DocumentMediaResult>(
      key, mediaFile,
      portica::DocumentMediaResult::DocumentMetadata{*side, *type, *issuingCountry});
}

}  // namespace core
