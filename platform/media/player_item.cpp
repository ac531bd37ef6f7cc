#include "platform/media/player_item.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::shared_ptr<PlayerItem> PlayerItem::make(std::string url) {
  return std::shared_ptr<PlayerItem>(new PlayerItem(std::move(url)));
}

bool PlayerItem::isPlayableScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "file" || scheme == "http" || scheme == "https";
}

}  // namespace platform
