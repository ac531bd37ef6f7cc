// Consent state, disclaimer and error screens, and their buttons.

#include <gtest/gtest.h>

#include <unordered_set>

#include "analytics-events/consent.h"
#include "analytics-events/consent_button_events.h"
#include "analytics-events/consent_screen_events.h"
#include "analytics-events/consent_state_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;
using ConsentType = Consent::ConsentType;

// Builds consent events by hand, encodes each one and compares the parsed JSON with a literal
// document, so key order and spacing play no part. The state event carries a set of consents with
// their flags, while the screen and button events carry one consent type each. Those events end up
// as whole documents in an exact comparison, so an extra key fails a test just as a lost one does.
// A separate table checks the equality that the set of consents depends on. The tests share no
// state and can run in any order.
TEST(ConsentStateEventTest, WritesEveryConsentWithBothFlags) {
  // The flag pairs are true/true, false/false and true/false. The third is what tells the flags
  // apart: it must come out as granted true and _required false, so a writer that swapped the two
  // would fail on it.
  const ConsentStateEvent event("ConsentState", testing::sampleMetadata(), false,
                                EventType::essential,
                                {Consent(ConsentType::privacyNoticesRead, true, true),
                                 Consent(ConsentType::ssnverification, false, false),
                                 Consent(ConsentType::phoneNumberVerification, true, false)});

  // An unordered set may write its consents in any order, so both sides are sorted, the literal
  // too because it is listed in reading order. Objects compare key by key in key order, and
  // "_required" comes before "consentType". Both sides therefore become PhoneNumberVerification,
  // SSNVerification, then PrivacyNoticesRead, since false sorts before true.
  EXPECT_EQ(testing::withSortedSets(encodeJSON(event), {"/consents"}),
            testing::withSortedSets(json::parse(R"({
      "identifier": "ConsentState",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential",
      "consents": [
        {"consentType": "PrivacyNoticesRead", "granted": true, "_required": true},
        {"consentType": "SSNVerification", "granted": false, "_required": false},
        {"consentType": "PhoneNumberVerification", "granted": true, "_required": false}]})"),
                                    {"/consents"}));
}

// Each row after the first changes a single field, so a comparison that ignored that field would
// make its row fail. A consent's identity thus includes both flags, and one set can hold the same
// consent type twice with different flags.
TEST(ConsentTest, SetHoldsEachDistinctConsentOnce) {
  struct Case {
    const char* name;
    Consent first;
    Consent second;
    std::size_t entries;
  };
  const Case cases[] = {
      {"equal", Consent(ConsentType::ssnverification, true, true),
       Consent(ConsentType::ssnverification, true, true), 1},
      {"differ in _required", Consent(ConsentType::ssnverification, true, true),
       Consent(ConsentType::ssnverification, true, false), 2},
      {"differ in granted", Consent(ConsentType::requestDiatfConsent, false, true),
       Consent(ConsentType::requestDiatfConsent, true, true), 2},
      {"differ in type", Consent(ConsentType::privacyNoticesRead, true, true),
       Consent(ConsentType::phoneNumberVerification, true, true), 2},
  };
  for (const auto& c : cases) {
    // The second consent is dropped when it equals the first. That needs equal consents to have
    // equal hashes as well as to compare equal.
    const std::unordered_set<Consent> set{c.first, c.second};
    EXPECT_EQ(set.size(), c.entries) << c.name;
    // Checks the operator directly, with entries == 1 standing for "equal". The set size alone is
    // weaker evidence, because two consents with different hashes may never be compared with each
    // other.
    EXPECT_EQ(c.first == c.second, c.entries == 1) << c.name;
  }
}

TEST(ConsentScreenEventsTest, DisclaimerAndErrorScreensWriteTheirFields) {
  // The nullopt after the identifier is the absent header, which is why the expected documents
  // have no "eventMetadata" key. The consent type is named through each event's own class, not
  // through the alias at the top.
  const ConsentDisclaimerScreenEvent disclaimer(
      "ConsentDisclaimer", nullopt, true, EventType::behavioural,
      AnalyticsScreenName::consentDisclaimer, AnalyticsModule::consent,
      ConsentDisclaimerScreenEvent::ConsentType::privacyNoticesRead);
  const ConsentErrorScreenEvent error("ConsentError", nullopt, false, EventType::behavioural,
                                      AnalyticsScreenName::error, AnalyticsModule::consent,
                                      ConsentErrorScreenEvent::ConsentType::ssnverification);

  EXPECT_EQ(encodeJSON(disclaimer), json::parse(R"({"identifier": "ConsentDisclaimer",
      "customerFacing": true, "eventType": "Behavioural", "screenName": "ConsentDisclaimer",
      "module": "Consent", "consentType": "PrivacyNoticesRead"})"));
  EXPECT_EQ(encodeJSON(error), json::parse(R"({"identifier": "ConsentError",
      "customerFacing": false, "eventType": "Behavioural", "screenName": "Error",
      "module": "Consent", "consentType": "SSNVerification"})"));
}

TEST(ConsentButtonEventsTest, ButtonsWriteButtonModuleScreenViewAndType) {
  // Button events take the module before the screen name, the reverse of the screen events. Screen
  // and view write different texts here, ConsentDisclaimer and Warning, so this event shows which
  // value lands under which key.
  const ConsentGrantedButtonEvent granted(
      "ConsentGranted", nullopt, false, EventType::behavioural, AnalyticsButtonName::granted,
      AnalyticsModule::consent, AnalyticsScreenName::consentDisclaimer, AnalyticsViewName::warning,
      ConsentGrantedButtonEvent::ConsentType::ssnverification);
  // The absent view name must leave "viewName" out of the document altogether, while the other two
  // buttons write it.
  const ConsentDeclinedButtonEvent declined(
      "ConsentDeclined", nullopt, false, EventType::behavioural, AnalyticsButtonName::declined,
      AnalyticsModule::consent, AnalyticsScreenName::consentDisclaimer, nullopt,
      ConsentDeclinedButtonEvent::ConsentType::phoneNumberVerification);
  // Screen and view come from two enums that both write "Error", so the same text is expected
  // under two keys.
  const ConsentErrorRetryButtonEvent retry(
      "ConsentRetry", nullopt, false, EventType::behavioural, AnalyticsButtonName::retry,
      AnalyticsModule::consent, AnalyticsScreenName::error, AnalyticsViewName::error,
      ConsentErrorRetryButtonEvent::ConsentType::requestDiatfConsent);

  EXPECT_EQ(encodeJSON(granted), json::parse(R"({"identifier": "ConsentGranted",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "Granted",
      "module": "Consent", "screenName": "ConsentDisclaimer", "viewName": "Warning",
      "consentType": "SSNVerification"})"));
  EXPECT_EQ(encodeJSON(declined), json::parse(R"({"identifier": "ConsentDeclined",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "Declined",
      "module": "Consent", "screenName": "ConsentDisclaimer",
      "consentType": "PhoneNumberVerification"})"));
  EXPECT_EQ(encodeJSON(retry), json::parse(R"({"identifier": "ConsentRetry",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "Retry",
      "module": "Consent", "screenName": "Error", "viewName": "Error",
      "consentType": "RequestDiatfConsent"})"));
}

}  // namespace
}  // namespace eventline
