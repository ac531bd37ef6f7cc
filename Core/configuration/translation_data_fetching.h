#pragma once
// Downloads a translation file: the body and, when the answer was HTTP, its
// response. Fails with the transport's error.

#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

#include "platform/coding/data.h"
#include "platform/http/url.h"
#include "platform/http/url_request.h"
#include "platform/http/url_session.h"

namespace core {

class TranslationDataFetching {
 public:
  virtual ~TranslationDataFetching() = default;
  virtual std::pair<platform::Data, std::optional<platform::HTTPURLResponse>> fetchData(
      const platform::URL& url, std::stop_token stopToken) const = 0;
};

// The shared URL session, whose answers are always HTTP.
class URLSessionTranslationDataFetcher : public TranslationDataFetching {
 public:
  explicit URLSessionTranslationDataFetcher(std::shared_ptr<const platform::URLSession> session)
      : session_(std::move(session)) {}

  std::pair<platform::Data, std::optional<platform::HTTPURLResponse>> fetchData(
      const platform::URL& url, std::stop_token stopToken) const override {
    auto [body, response] = session_->data(url, std::move(stopToken));
    return {std::move(body), std::move(response)};
  }

 private:
  std::shared_ptr<const platform::URLSession> session_;
};

}  // namespace core
