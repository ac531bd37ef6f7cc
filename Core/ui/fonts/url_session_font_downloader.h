#pragma once
// Fetches font files through a URL session of its own, whose answers are
// always HTTP. Fonts come from wherever a theme points, so the session caps
// what a server may send and how long it may take.

#include <chrono>
#include <memory>
#include <utility>

#include "Core/ui/fonts/remote_font_registrar.h"
#include "platform/http/url_session.h"

namespace core {

class URLSessionFontDownloader final : public FontDownloading {
 public:
  // http and https only (the session refuses other schemes before it
  // connects); connecting for 6 s (a slow name lookup or TLS set-up is no
  // stall), no byte for 3 s once connected, or 60 s in all ends a download;
  // a body past 16 MB ends it too. A source that stalls thus gives way to
  // the next one inside the registrar's time limit.
  static platform::URLSessionConfiguration defaultConfiguration() {
    auto configuration = platform::URLSessionConfiguration::ephemeral();
    configuration.timeoutIntervalForConnect = std::chrono::seconds(6);
    configuration.timeoutIntervalForRequest = std::chrono::seconds(3);
    configuration.timeoutIntervalForResource = std::chrono::seconds(60);
    configuration.maximumResponseBodySize = 16 * 1024 * 1024;
    return configuration;
  }

  explicit URLSessionFontDownloader(
      const platform::URLSessionConfiguration& configuration = defaultConfiguration())
      : session_(std::make_shared<const platform::URLSession>(configuration)) {}
  explicit URLSessionFontDownloader(std::shared_ptr<const platform::URLSession> session)
      : session_(std::move(session)) {}

  std::pair<platform::Data, platform::HTTPURLResponse> fetchData(
      const platform::URL& url, std::stop_token stopToken) const override {
    return session_->data(url, std::move(stopToken));
  }

  const std::shared_ptr<const platform::URLSession>& session() const { return session_; }

 private:
  std::shared_ptr<const platform::URLSession> session_;
};

}  // namespace core
