#pragma once
// Progress of fetching and of storing a biometric token.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/nested_raw_values.h"
#include "analytics-events/record_coding.h"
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

// The shape both events share. `Tag::name` names the event.
template <class Tag>
class BiometricTokenEventShape final : public AnalyticsEventBase {
 public:
  enum class StorageType { EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES(PLATFORM_ENUM_CASE) };
  enum class Status { EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES(PLATFORM_ENUM_CASE) };
  EVENTLINE_NESTED_RAW_VALUES(Tag, StorageType, EVENTLINE_BIOMETRIC_TOKEN_STORAGE_TYPE_CASES)
  EVENTLINE_NESTED_RAW_VALUES(Tag, Status, EVENTLINE_BIOMETRIC_TOKEN_STATUS_CASES)

  BiometricTokenEventShape(std::string identifier, std::optional<EventMetadata> eventMetadata,
                           bool customerFacing, std::optional<EventType> eventType,
                           StorageType storageType, Status status)
      : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                           eventType),
        storageType_(storageType),
        status_(status) {}

  std::unique_ptr<AnalyticsEvent> clone() const override {
    return std::make_unique<BiometricTokenEventShape>(*this);
  }

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override {
    detail::encodeMembers(object, *this,
                          platform::field("storageType", &BiometricTokenEventShape::storageType_),
                          platform::field("status", &BiometricTokenEventShape::status_));
  }

  StorageType storageType_;
  Status status_;
};

struct BiometricTokenRetrievalTag {
  static constexpr std::string_view name = "BiometricTokenRetrievalEvent";
};

// A stored biometric token is fetched. Meant to be sent as an essential event.
using BiometricTokenRetrievalEvent = BiometricTokenEventShape<BiometricTokenRetrievalTag>;

struct BiometricTokenStorageTag {
  static constexpr std::string_view name = "BiometricTokenStorageEvent";
};

// A biometric token is stored. Meant to be sent as an essential event.
using BiometricTokenStorageEvent = BiometricTokenEventShape<BiometricTokenStorageTag>;

}  // namespace eventline
