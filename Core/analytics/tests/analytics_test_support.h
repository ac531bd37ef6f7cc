#pragma once
// Shared pieces of the logging and error-reporting tests: printers that
// record or block, fixed identifiers, a fixed context and sample records.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Core/analytics/log_printing.h"
#include "Core/foundation/uuid_provider.h"
#include "analytics-events/analytics_json_encoder.h"
#include "analytics-events/sdk_context.h"

namespace core::testing {

// A guard against hanging, never a measure: waits end as soon as they can.
inline constexpr std::chrono::seconds kPatience{20};

// Keeps every record it is handed; safe from any thread.
class RecordingPrinter : public LogPrinting {
 public:
  void print(const PrintableLog& log) override {
    std::lock_guard lock(mutex_);
    records_.push_back(log);
    changed_.notify_all();
  }

  // Waits until at least `count` records arrived; false when they did not.
  bool waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return records_.size() >= count; });
  }

  std::vector<PrintableLog> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PrintableLog> records_;
};

// Sequential identifiers 00000000-0000-4000-8000-000000000001, ...
class SequentialUUIDs : public UUIDProviding {
 public:
  platform::UUID uuid() const override {
    std::lock_guard lock(mutex_);
    return numbered(++last_);
  }
  static platform::UUID numbered(int number) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
    return *platform::UUID::fromString(text);
  }

 private:
  mutable std::mutex mutex_;
  mutable int last_ = 0;
};

// 2024-05-01T10:20:30.5Z
inline const platform::Date kFixedNow = platform::Date::fromTimeIntervalSince1970(1714558830.5);

inline platform::UUID fixedUUID(const char* text) {
  return *platform::UUID::fromString(text);
}

inline eventline::ModuleInfo sampleModuleInfo() {
  return eventline::ModuleInfo(
      eventline::ModuleInfo::Source::pralix, "document", eventline::ModuleInfo::Variant::web,
      eventline::ModuleInfo::Distribution::contentDeliveryNetwork, "4.2.0", "task-7", std::nullopt);
}

// A complete context with fixed values.
inline eventline::SdkContext sampleContext() {
  using namespace eventline;
  return SdkContext(
      RuntimeInfo(Client(fixedUUID("c0ffee00-1234-4abc-9def-0123456789ab")),
                  Identifiers(fixedUUID("a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5"),
                              fixedUUID("0f0f0f0f-1e1e-4d2d-9c3c-4b4b4b4b4b4b"), std::nullopt,
                              std::nullopt, std::nullopt),
                  AppInfo(std::nullopt, "com.example.host", "3.2.1", "15.0", "17.4"), false,
                  kFixedNow),
      SdkInfo(Library(Library::Sdk::ios, "100.16.0", Library::Variant::bundled, std::nullopt,
                      std::nullopt, std::nullopt),
              std::nullopt),
      Device(Device::DeviceType::mobile, Hardware(std::nullopt, std::nullopt, std::nullopt),
             Os("Linux", "12", {"en-GB"}), std::nullopt),
      Configuration(
          AnalyticsConfiguration(false, {}), CallbackConfiguration(std::nullopt, std::nullopt),
          std::nullopt,
          UIConfiguration(false, false, false, true, UIConfiguration::ThemeConfigured::automatic),
          OrchestrationConfiguration(std::nullopt, std::nullopt, std::nullopt),
          LanguageInformation(std::nullopt, "en_US", false, std::nullopt), std::nullopt,
          std::nullopt),
      {DynamicRuntimeInfo(DynamicRuntimeInfo::DeviceTheme::light,
                          DynamicRuntimeInfo::DisplayedTheme::light,
                          Network(Network::ConnectionType::wifi), std::nullopt, kFixedNow)});
}

// The value written by the analytics encoder one hour east of UTC, parsed.
template <class T>
nlohmann::json writtenJSON(const T& value) {
  return nlohmann::json::parse(
      eventline::analyticsJSONEncoder(platform::TimeZone::fixed(3600)).encodeToString(value));
}

}  // namespace core::testing
