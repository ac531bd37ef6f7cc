#pragma once
// The integrator's theme as a hosted page gets it. A page can neither ask
// the device for its appearance nor read the host application's files, so
// the theme carries a settled mode, and fonts given as local files travel
// inside it as data URLs.

#include <optional>
#include <string_view>

#include "Core/analytics/logging.h"
#include "platform/graphics/user_interface_style.h"
#include "public-api/sdk_font.h"
#include "public-api/theme.h"

namespace core {

// Light and dark give their styles; no mode gives unspecified.
platform::UserInterfaceStyle userInterfaceStyle(std::optional<portica::ThemeMode> mode);

// The theme (or an empty one) with its own mode, else the device's: dark
// when the current interface style is dark, light otherwise.
portica::Theme withDeviceThemeApplied(const std::optional<portica::Theme>& theme);

// The theme with each font's local sources read into data URLs.
portica::Theme applyingFontSourcesResolvedForWebBridge(const portica::Theme& theme,
                                                       const Logging& logger);

// Remote sources pass unchanged. A local source must be a "file:" URL (a
// page's theme never makes the kit read the network, and a plain path is no
// URL); its file becomes a remote source "data:<mime>;base64,<bytes>" in the
// same format. A source that is no file URL or cannot be read is left out
// with the warning "⚠️ Failed to resolve local font source at path: <uri>".
portica::SdkFont withFontSourcesResolvedForWebBridge(const portica::SdkFont& font,
                                                     const Logging& logger);

std::string_view mimeType(portica::FontFormat format);

}  // namespace core
