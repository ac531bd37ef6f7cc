#pragma once
// One video to play: where it is read from, and how far loading it came.
// Only file, http and https URLs are ever opened; any other scheme fails
// like an unreadable file, so a URL from outside cannot reach a device, a
// pipe or another protocol handler. Main thread only.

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

  // Whether the URL's scheme is one that is opened at all.
  static bool isPlayableScheme(const std::string& url);

 private:
  friend class QueuePlayer;
  explicit PlayerItem(std::string url) : url_(std::move(url)) {}

  std::string url_;
  Status status_ = Status::unknown;
};

}  // namespace platform
