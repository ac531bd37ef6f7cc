#pragma once
// One video to play: where it is read from, and how far loading it came.
// Only http and https URLs and file URLs of regular files are ever opened;
// anything else fails like an unreadable file, so a URL from outside cannot
// reach a device, a pipe or another protocol handler. Main thread only.

#include <memory>
#include <string>

namespace platform {

class PlayerItem {
 public:
  enum class Status { unknown, readyToPlay, failed };

  // `url` is an absolute URL ("file:///…", "https://…").
  static std::shared_ptr<PlayerItem> make(std::string url);

  const std::string& url() const { return url_; }
  Status status() const { return status_; }
  // A new item for the same URL, not yet loaded.
  std::shared_ptr<PlayerItem> copy() const { return make(url_); }

  // Whether the URL is one that is opened at all: http, https, or a file
  // URL of a regular file (a pipe would never answer, a device is no video).
  static bool isPlayable(const std::string& url);

 private:
  friend class QueuePlayer;
  explicit PlayerItem(std::string url) : url_(std::move(url)) {}

  std::string url_;
  Status status_ = Status::unknown;
};

}  // namespace platform
