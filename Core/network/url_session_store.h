#pragma once
// The URL sessions of the process, one per pin set and pinned hosts. A run
// with pins never sends over a session (and so over a kept-alive connection)
// that an earlier run opened without them or with other pins, and runs with
// equal pins share one session.

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http/url_session.h"

namespace core {

// The integrator's public-key pins and the hosts they hold for (every host
// when none are named).
struct SessionPins {
  std::vector<std::string> publicKeyHashes;
  std::vector<std::string> hosts;

  auto operator<=>(const SessionPins&) const = default;
};

class URLSessionStore {
 public:
  using Make = std::function<std::shared_ptr<const platform::URLSession>()>;

  // The session kept for the pins; the first call for them makes it with
  // `make`, outside the store's lock (of two first calls at once, the
  // session finished first is kept and handed to both).
  std::shared_ptr<const platform::URLSession> session(const SessionPins& pins, const Make& make);

 private:
  std::mutex mutex_;
  std::map<SessionPins, std::shared_ptr<const platform::URLSession>> sessions_;
};

}  // namespace core
