/*
 * Names the module an error report is attributed to, either from the logger's label or from the
 * error's type name, and encodes it as one string. The error path cuts the first non-empty piece
 * out of the qualified type name and falls back to the unknown module.
 */
#include "Core/analytics/error_source_module.h"

#include <string_view>

#include "Core/foundation/error_description.h"
#include "platform/coding/coding.h"

namespace core {

namespace {

std::string moduleOf(LoggerLabel label) {
  switch (label) {
    case LoggerLabel::document:
      return "Document";
    case LoggerLabel::facePhoto:
      return "FacePhoto";
    case LoggerLabel::faceMotion:
      return "FaceMotion";
    case LoggerLabel::faceVideo:
      return "FaceVideo";
    case LoggerLabel::nfc:
      return "NFC";
    case LoggerLabel::core:
    case LoggerLabel::decoding:
    case LoggerLabel::scopedConfig:
    case LoggerLabel::crashReporting:
    case LoggerLabel::nativeExecutor:
    case LoggerLabel::webExecutor:
    case LoggerLabel::webView:
    case LoggerLabel::inHouseAnalytics:
      return "Core";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "Core";
}

// The first non-empty piece of the dot-separated name.
std::string_view firstPiece(std::string_view name) {
  while (!name.empty()) {
    const auto dot = name.find('.');
    const auto piece = name.substr(0, dot);
    if (!piece.empty()) return piece;
    if (dot == std::string_view::npos) break;
    // For ".Core.NetworkError" the first piece is empty, so the leading dot is dropped and the
    // next pass returns "Core".
    name.remove_prefix(dot + 1);
  }
  return {};
}

}  // namespace

ErrorSourceModule::ErrorSourceModule(LoggerLabel label) : rawValue(moduleOf(label)) {}

ErrorSourceModule::ErrorSourceModule(const std::exception_ptr& error) {
  // The piece is a view into this string, which must outlive it.
  const std::string name = qualifiedTypeName(error);
  const auto piece = firstPiece(name);
  rawValue = piece.empty() || piece.starts_with("__") ? unknown().rawValue : std::string(piece);
}

void ErrorSourceModule::encode(platform::Encoder& encoder) const {
  encoder.encode(rawValue);
}

}  // namespace core
