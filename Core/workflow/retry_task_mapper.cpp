#include "Core/workflow/retry_task_mapper.h"

#include "Core/foundation/json_coders.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

namespace {

// The configuration as sent, with the reason as text: an unknown reason is
// then found without an error thrown for it.
struct SentRetryConfig {
  std::optional<std::string> reason;
  std::optional<std::map<std::string, TalvenCustomTranslation>> customTranslations;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("reason", &SentRetryConfig::reason),
                      platform::field("customTranslations", &SentRetryConfig::customTranslations)};
  }
};

// The task's configuration, or none when it is null or does not decode (an
// unknown reason too); the retry screen is shown either way, so the error is
// not kept.
std::optional<TalvenRetryConfig> decodedConfig(const JSON& config) {
  std::optional<SentRetryConfig> sent;
  try {
    sent = mapToCodable<std::optional<SentRetryConfig>>(config, platform::JSONEncoder(),
                                                        snakeDecoder());
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  } catch (const platform::EncodingError&) {
    return std::nullopt;
  }
  if (!sent) return std::nullopt;
  TalvenRetryConfig decoded{std::nullopt, std::move(sent->customTranslations)};
  if (sent->reason) {
    decoded.reason = platform::fromRawValue<covenary::RetryReason>(*sent->reason);
    if (!decoded.reason) return std::nullopt;
  }
  return decoded;
}

}  // namespace

RetryTaskMapper::Config RetryTaskMapper::configuration() const {
  const auto config = decodedConfig(task().config).value_or(TalvenRetryConfig{});
  Config result{std::nullopt, config.reason.value_or(covenary::RetryReason::genericDocumentIssue)};
  if (config.customTranslations) {
    auto& translations = result.customTranslations.emplace();
    for (const auto& [key, texts] : *config.customTranslations) {
      translations.emplace(key, covenary::RetryCustomTranslation{texts.buttonTitle.value_or(""),
                                                                 texts.description.value_or(""),
                                                                 texts.headline.value_or("")});
    }
  }
  return result;
}

JSON RetryTaskMapper::output(const JSON&) const {
  return mapToJSON(covenary::RetryModuleOutput{}, platform::JSONEncoder(), platform::JSONDecoder());
}

std::shared_ptr<const TaskMapper> makeRetryTaskMapper(ApplicantTask task) {
  return std::make_shared<const RetryTaskMapper>(std::move(task));
}

}  // namespace core
