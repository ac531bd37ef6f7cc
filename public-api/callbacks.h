#pragma once
// How every outcome of a run reaches the integrating application. One object
// is shared by everyone who holds it; its members never change after
// construction. An empty function or handler means the member is absent.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "public-api/biometrics_token_handler.h"
#include "public-api/capture_result.h"
#include "public-api/idv_error.h"
#include "public-api/idv_event.h"
#include "public-api/media_result.h"
#include "public-api/user_action.h"

namespace portica {

class Callbacks {
 public:
  // Step key -> what the step captured.
  using CaptureResults = std::map<std::string, std::shared_ptr<const CaptureResult>>;
  using OnComplete = std::function<void(const CaptureResults&)>;
  using OnError = std::function<void(const IdvError&)>;
  using OnUserExit = std::function<void(UserAction)>;
  using OnMedia = std::function<void(const MediaResult&)>;
  using OnAnalytics = std::function<void(const IdvEvent&)>;

  Callbacks(OnComplete onComplete, OnError onError, OnUserExit onUserExit, OnMedia onMedia = {},
            OnAnalytics onAnalytics = {},
            std::shared_ptr<BiometricsTokenHandler> biometricsTokenHandler = nullptr);

  Callbacks(const Callbacks&) = delete;
  Callbacks& operator=(const Callbacks&) = delete;

  const OnComplete& onComplete() const { return onComplete_; }
  const OnError& onError() const { return onError_; }
  const OnUserExit& onUserExit() const { return onUserExit_; }
  const OnMedia& onMedia() const { return onMedia_; }
  const OnAnalytics& onAnalytics() const { return onAnalytics_; }
  const std::shared_ptr<BiometricsTokenHandler>& biometricsTokenHandler() const {
    return biometricsTokenHandler_;
  }

 private:
  const OnComplete onComplete_;
  const OnError onError_;
  const OnUserExit onUserExit_;
  const OnMedia onMedia_;
  const OnAnalytics onAnalytics_;
  const std::shared_ptr<BiometricsTokenHandler> biometricsTokenHandler_;
};

}  // namespace portica
