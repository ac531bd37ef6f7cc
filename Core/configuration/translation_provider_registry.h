#pragma once
// The run's translation sources in registration order. Start-up fills it
// before anything looks a text up and does not change it afterwards, so it
// has no lock.

#include <memory>
#include <vector>

#include "Core/configuration/translation_providing.h"

namespace core {

class TranslationProviderRegistry {
 public:
  // A factory registered twice is held twice.
  void registerFactory(std::shared_ptr<TranslationProviderFactory> factory) {
    factories.push_back(std::move(factory));
  }

  std::vector<std::shared_ptr<TranslationProviderFactory>> factories;
};

}  // namespace core
