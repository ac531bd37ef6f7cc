/*
 * Decides which URLs may be opened and records why an item failed. Failure is final: once it is
 * set, neither the status nor the error is changed by a later call to fail().
 */
#include "platform/media/player_item.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <glib.h>

#include "platform/media/internal/network_video.h"

namespace platform {

std::shared_ptr<PlayerItem> PlayerItem::make(std::string url) {
  return std::shared_ptr<PlayerItem>(new PlayerItem(std::move(url)));
}

void PlayerItem::fail(ErrorCode code, std::string description, std::string reason) {
  // The first cause stays.
  if (status_ == Status::failed) return;
  // An item that was already ready to play can still fail, so only an earlier failure stops this.
  status_ = Status::failed;
  MediaError::Details details;
  details.failureReason = std::move(reason);
  error_ = std::make_shared<const MediaError>(errorDomain, code, std::move(description),
                                              std::move(details));
}

bool PlayerItem::isPlayable(const std::string& url) {
  if (detail::isNetworkURL(url)) return true;
  // Read as the pipeline's file source reads it (none for other schemes).
  std::unique_ptr<gchar, decltype(&g_free)> path(g_filename_from_uri(url.c_str(), nullptr, nullptr),
                                                 g_free);
  std::error_code error;
  // A null path ends the test before it is used, and the error code makes a missing or unreadable
  // file answer false instead of throwing.
  return path && std::filesystem::is_regular_file(path.get(), error);
}

}  // namespace platform
