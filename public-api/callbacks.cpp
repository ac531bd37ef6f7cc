/*
 * Moves the handlers into const members without checking them, so an empty function is stored as
 * it is and calling it untested would throw std::bad_function_call.
 */
#include "public-api/callbacks.h"

#include <utility>

namespace portica {

Callbacks::Callbacks(OnComplete onComplete, OnError onError, OnUserExit onUserExit, OnMedia onMedia,
                     OnAnalytics onAnalytics,
                     std::shared_ptr<BiometricsTokenHandler> biometricsTokenHandler)
    : onComplete_(std::move(onComplete)),
      onError_(std::move(onError)),
      onUserExit_(std::move(onUserExit)),
      onMedia_(std::move(onMedia)),
      onAnalytics_(std::move(onAnalytics)),
      biometricsTokenHandler_(std::move(biometricsTokenHandler)) {}

}  // namespace portica
