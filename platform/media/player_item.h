#pragma once
// One video to play: where it is read from, and how far loading it came.
// Only http and https URLs and file URLs of regular files are ever opened;
// anything else fails like an unreadable file, so a URL from outside cannot
// reach a device, a pipe or another protocol handler. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/media_error.h"

namespace platform {

class PlayerItem {
 public:
  enum class Status { unknown, readyToPlay, failed };

  // Why an item failed.
  static constexpr const char* errorDomain = "PlayerItemErrorDomain";
  enum ErrorCode : std::int64_t {
    // Not a URL that is opened (see `isPlayable`).
    cannotOpen = 1,
    // The stream could not be read or decoded; for a network stream that
    // could not be read, the failure reason says why.
    cannotPlay = 2,
    // No first frame within the player's first-frame deadline.
    timedOut = 3,
  };

  // `url` is an absolute URL ("file:///…", "https://…").
  static std::shared_ptr<PlayerItem> make(std::string url);

  const std::string& url() const { return url_; }
  Status status() const { return status_; }
  // Set when the status is failed, none before.
  const std::shared_ptr<const MediaError>& error() const { return error_; }
  // A new item for the same URL, not yet loaded.
  std::shared_ptr<PlayerItem> copy() const { return make(url_); }

  // Whether the URL is one that is opened at all: http, https, or a file
  // URL of a regular file (a pipe would never answer, a device is no video).
  static bool isPlayable(const std::string& url);

 private:
  friend class QueuePlayer;
  explicit PlayerItem(std::string url) : url_(std::move(url)) {}
  void fail(ErrorCode code, std::string description, std::string reason);

  std::string url_;
  Status status_ = Status::unknown;
  std::shared_ptr<const MediaError> error_;
};

}  // namespace platform
