#pragma once
// The two shapes the screen and button events share. Each event is one
// instantiation, told apart by its tag, which gives the defaults. The detail
// is the event's own last field: its key (`Detail::key`), its type
// (`Detail::Type`) and, where the event has one, its own enumeration, which
// the event offers as a member.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/record_coding.h"

namespace eventline {

// A screen was shown. `Tag` gives the defaults `screenName` and `module`.
template <class Tag, class Detail>
class ScreenEventShape final : public AnalyticsEventBase, public Detail {
 public:
  ScreenEventShape(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType,
                   std::optional<AnalyticsScreenName> screenName,
                   std::optional<AnalyticsModule> module, typename Detail::Type detail)
      : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                           eventType),
        screenName_(screenName),
        module_(module),
        detail_(std::move(detail)) {}

  std::unique_ptr<AnalyticsEvent> clone() const override {
    return std::make_unique<ScreenEventShape>(*this);
  }

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override {
    detail::encodeMembers(object, *this,
                          platform::field("screenName", &ScreenEventShape::screenName_),
                          platform::field("module", &ScreenEventShape::module_),
                          platform::field(Detail::key, &ScreenEventShape::detail_));
  }

  std::optional<AnalyticsScreenName> screenName_ = Tag::screenName;
  std::optional<AnalyticsModule> module_ = Tag::module;
  typename Detail::Type detail_;
};

// A button was pressed. `Tag` gives the defaults `buttonName`, `module` and
// `screenName`.
template <class Tag, class Detail>
class ButtonEventShape final : public AnalyticsEventBase, public Detail {
 public:
  ButtonEventShape(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType,
                   std::optional<AnalyticsButtonName> buttonName,
                   std::optional<AnalyticsModule> module,
                   std::optional<AnalyticsScreenName> screenName,
                   std::optional<AnalyticsViewName> viewName, typename Detail::Type detail)
      : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                           eventType),
        buttonName_(buttonName),
        module_(module),
        screenName_(screenName),
        viewName_(viewName),
        detail_(std::move(detail)) {}

  std::unique_ptr<AnalyticsEvent> clone() const override {
    return std::make_unique<ButtonEventShape>(*this);
  }

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override {
    detail::encodeMembers(object, *this,
                          platform::field("buttonName", &ButtonEventShape::buttonName_),
                          platform::field("module", &ButtonEventShape::module_),
                          platform::field("screenName", &ButtonEventShape::screenName_),
                          platform::field("viewName", &ButtonEventShape::viewName_),
                          platform::field(Detail::key, &ButtonEventShape::detail_));
  }

  std::optional<AnalyticsButtonName> buttonName_ = Tag::buttonName;
  std::optional<AnalyticsModule> module_ = Tag::module;
  std::optional<AnalyticsScreenName> screenName_ = Tag::screenName;
  std::optional<AnalyticsViewName> viewName_;
  typename Detail::Type detail_;
};

}  // namespace eventline
