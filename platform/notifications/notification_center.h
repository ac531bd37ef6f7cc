#pragma once
// A notification centre: observers register a closure for a notification
// name, posters post a name with user information, and every observer of the
// name is called, on the queue it asked for or else on the posting thread.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

struct Notification {
  std::string name;
  std::map<std::string, std::any> userInfo;
  // Who posted it, when the poster named itself (a capture session, say).
  const void* object = nullptr;
};

class NotificationCenter {
 public:
  // Identifies one registration, for removeObserver.
  struct ObserverToken {
    std::uint64_t id = 0;
    bool operator==(const ObserverToken&) const = default;
  };
  using Block = std::function<void(const Notification&)>;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // The process's centre; application life-cycle notifications are posted here.
  static const std::shared_ptr<NotificationCenter>& defaultCenter();

  // With a queue the block is submitted to it (post does not wait for it);
  // without one it runs on the posting thread before post returns.
  ObserverToken addObserver(const std::string& name, std::shared_ptr<DispatchQueue> queue,
                            Block block);
  // Only notifications that `object` posts; a null object takes every one.
  ObserverToken addObserver(const std::string& name, const void* object,
                            std::shared_ptr<DispatchQueue> queue, Block block);
  // After this returns the block is not started again, also not for posts
  // already submitted to its queue (a call already under way may finish).
  void removeObserver(const ObserverToken& token);

  void post(const std::string& name, std::map<std::string, std::any> userInfo = {},
            const void* object = nullptr);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
