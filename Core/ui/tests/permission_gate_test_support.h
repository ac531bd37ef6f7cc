#pragma once
// What the permission gate's tests share: a permission manager whose
// statuses the test sets and whose requests wait until the test answers
// them (from any thread, as often as it likes), a camera opener that counts
// its calls and can fail, and primer texts without translations (their keys)
// or in English.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Core/camera/camera_session_stub.h"
#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/corvane_locale.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/module_translations.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/ui/screens/permission_primer_content.h"
#include "Core/ui/screens/permissions_wrapper_view_model.h"
#include "analytics-events/tests/event_json.h"

namespace core::testing {

class ScriptedPermissionsManager final : public PermissionsManaging {
 public:
  struct Request {
    Permission permission;
    std::function<void(bool)> onComplete;
  };

  // Unset permissions are undetermined. Main thread, like the checks.
  std::map<Permission, PermissionAuthorisationStatus> statuses;
  // Called at each request, before it is kept.
  std::function<void(Permission)> onRequest;

  PermissionAuthorisationStatus permissionStatus(Permission permission) const override {
    ++statusReads_;
    const auto found = statuses.find(permission);
    return found == statuses.end() ? PermissionAuthorisationStatus::undetermined : found->second;
  }
  void request(Permission permission, std::function<void(bool)> onComplete) const override {
    if (onRequest) onRequest(permission);
    std::lock_guard lock(mutex_);
    requests_.push_back({permission, std::move(onComplete)});
  }

  int statusReads() const { return statusReads_; }
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable int statusReads_ = 0;
  mutable std::mutex mutex_;
  mutable std::vector<Request> requests_;
};

// Opens a stub session, or fails as told. Main thread.
struct CameraOpener {
  enum class Outcome { session, throws, nothing };
  Outcome outcome = Outcome::session;
  int calls = 0;
  std::vector<std::shared_ptr<CameraSessionProtocol>> opened;

  PermissionsWrapperViewModel::GetCameraSession function() {
    return [this]() -> std::shared_ptr<CameraSessionProtocol> {
      ++calls;
      switch (outcome) {
        case Outcome::session:
          opened.push_back(std::make_shared<CameraSessionStub>());
          return opened.back();
        case Outcome::throws:
          throw std::runtime_error("the camera is busy");
        case Outcome::nothing:
          return nullptr;
      }
      return nullptr;
    };
  }
};

// Without translations every translated primer text is its key.
inline std::shared_ptr<const PrimerTranslations> primerKeys() {
  return lingoset::CommonTranslations::create(
             std::make_shared<ModuleTranslations>(
                 std::vector<std::shared_ptr<TranslationProviding>>{}))
      ->permissions()
      ->primer();
}

// The kit's own English primer texts.
inline std::shared_ptr<const PrimerTranslations> englishPrimer() {
  return lingoset::CommonTranslations::create(
             std::make_shared<ModuleTranslations>(
                 std::vector<std::shared_ptr<TranslationProviding>>{
                     std::make_shared<LocalTranslationProvider>(
                         "common", CorvaneLocale("en_US"), std::make_shared<BundleLocator>())}))
      ->permissions()
      ->primer();
}

// The "permissions" list of an event as (type, status) pairs, sorted.
inline std::vector<std::pair<std::string, std::string>> permissionsOf(const nlohmann::json& event) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& entry : event.at("permissions")) {
    EXPECT_FALSE(entry.contains("deniedReason"));
    EXPECT_FALSE(entry.contains("deniedMessage"));
    entries.emplace_back(entry.at("permissionType"), entry.at("permissionStatus"));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace core::testing
