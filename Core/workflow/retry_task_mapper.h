#pragma once
// Retry tasks ("retry"): the hosted retry screen tells the applicant why a
// step must be done again, with the reason and any custom texts from the
// task's configuration; the task is completed with {}.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "Core/foundation/empty_payloads.h"
#include "Core/workflow/task_mapper.h"
#include "module-contracts/retry_module.h"
#include "platform/coding/coding_fields.h"

namespace core {

// One set of screen texts as the service sends it.
struct TalvenCustomTranslation {
  std::optional<std::string> headline;
  std::optional<std::string> description;
  std::optional<std::string> buttonTitle;

  static constexpr auto codingFields() {
    using T = TalvenCustomTranslation;
    return std::tuple{platform::field("headline", &T::headline),
                      platform::field("description", &T::description),
                      platform::field("buttonTitle", &T::buttonTitle)};
  }
};

// The retry task's configuration as the service sends it (either key form;
// the translations' own keys pass unchanged).
struct TalvenRetryConfig {
  std::optional<covenary::RetryReason> reason;
  std::optional<std::map<std::string, TalvenCustomTranslation>> customTranslations;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("reason", &TalvenRetryConfig::reason),
        platform::field("customTranslations", &TalvenRetryConfig::customTranslations)};
  }
};

class RetryTaskMapper final
    : public TypedTaskMapper<EmptyInput, covenary::RetryModuleConfiguration> {
 public:
  explicit RetryTaskMapper(ApplicantTask task) : TypedTaskMapper(std::move(task)) {}

  portica::Module module() const override;
  WebBridgeVersion webBridgeVersion() const override { return WebBridgeVersion::manuallyMapped; }
  Input input() const override { return {}; }
  // Never fails: a configuration that does not decode, for one bad value
  // too, counts as none, so the screen shows the generic document reason
  // without custom texts. Missing texts are empty.
  Config configuration() const override;
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
