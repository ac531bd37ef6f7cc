#include "Core/workflow/retry_task_mapper.h"

#include "Core/foundation/json_coders.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

namespace {

// The task's configuration, or none when it is null or does not decode; the
// retry screen is shown either way, so the error is not kept.
std::optional<TalvenRetryConfig> decodedConfig(const JSON& config) {
  try {
    return mapToCodable<std::optional<TalvenRetryConfig>>(config, platform::JSONEncoder(),
                                                          snakeDecoder());
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  } catch (const platform::EncodingError&) {
    return std::nullopt;
  }
}

}  // namespace

portica::Module RetryTaskMapper::module() const {
  return hostedModule(covenary::CaptureModule::retry);
}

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
