/*
 * Passes each font request to a shared URL session and returns its data and response as they come.
 * No status is checked here, so judging the response is left to the caller.
 */
#pragma once
// Fetches font files through a URL session, whose answers are always HTTP.

#include <memory>
#include <utility>

#include "Core/ui/remote_font_registrar.h"
#include "platform/http/url_session.h"

namespace core {

class URLSessionFontDownloader final : public FontDownloading {
 public:
  explicit URLSessionFontDownloader(std::shared_ptr<const platform::URLSession> session)
      : session_(std::move(session)) {}

  std::pair<platform::Data, platform::HTTPURLResponse> fetchData(
      const platform::URL& url, std::stop_token stopToken) const override {
    return session_->data(url, std::move(stopToken));
  }

  const std::shared_ptr<const platform::URLSession>& session() const { return session_; }

 private:
  // Shared ownership keeps the session alive for as long as the downloader.
  std::shared_ptr<const platform::URLSession> session_;
};

}  // namespace core
