/*
 * Gives a header key its field name and its hash, which together let the key serve in
 * RequestHeaders.
 */
#include "Core/network/request_header.h"

namespace core {

const std::string& RequestHeader::fieldName() const {
  // Static, so the returned references stay valid after the call.
  static const std::string contentType = "Content-Type", accept = "Accept";
  if (const auto* custom = std::get_if<Custom>(&value)) return custom->value;
  if (std::holds_alternative<ContentType>(value)) return contentType;
  return accept;
}

}  // namespace core

std::size_t std::hash<core::RequestHeader>::operator()(
    const core::RequestHeader& header) const noexcept {
  // Index and custom text are what equality compares, so equal keys hash alike.
  std::size_t seed = header.value.index();
  if (const auto* custom = std::get_if<core::RequestHeader::Custom>(&header.value)) {
    seed ^=
        std::hash<std::string>{}(custom->value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
