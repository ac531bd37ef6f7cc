#pragma once
// Progress of fetching and of storing a biometric token.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Each event has its own StorageType and Status, with these shared cases.
#define EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES(X) \
  X(_internal, "Internal")                              \
  X(external, "External")
#define EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES(X) \
  X(started, "Started")                           \
  X(completed, "Completed")                       \
  X(error, "Error")

// A stored biometric token is fetched. Meant to be sent as an essential event.
class BiometricTokenRetrievalEvent final : public AnalyticsEventBase {
 public:
  enum class StorageType { EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES(PLATFORM_ENUM_CASE) };
  enum class Status { EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES(PLATFORM_ENUM_CASE) };

  BiometricTokenRetrievalEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                               bool customerFacing, std::optional<EventType> eventType,
                               StorageType storageType, Status status);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  StorageType storageType_;
  Status status_;
};

PLATFORM_RAW_VALUES(BiometricTokenRetrievalEvent::StorageType,
                    EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES)
PLATFORM_RAW_VALUES(BiometricTokenRetrievalEvent::Status, EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES)

// A biometric token is stored. Meant to be sent as an essential event.
class BiometricTokenStorageEvent final : public AnalyticsEventBase {
 public:
  enum class StorageType { EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES(PLATFORM_ENUM_CASE) };
  enum class Status { EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES(PLATFORM_ENUM_CASE) };

  BiometricTokenStorageEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                             bool customerFacing, std::optional<EventType> eventType,
                             StorageType storageType, Status status);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  StorageType storageType_;
  Status status_;
};

PLATFORM_RAW_VALUES(BiometricTokenStorageEvent::StorageType,
                    EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES)
PLATFORM_RAW_VALUES(BiometricTokenStorageEvent::Status, EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES)

}  // namespace eventline
