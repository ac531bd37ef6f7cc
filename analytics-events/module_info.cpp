/*
 * Builds the description of a module and encodes it with seven keys. ModuleStateEvent holds one of
 * these and passes it on as the field "moduleInfo".
 */
#include "analytics-events/module_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Distribution is required here, unlike in Library, where it is optional.
ModuleInfo::ModuleInfo(Source source, std::string name, Variant variant, Distribution distribution,
                       std::string version, std::optional<std::string> workflowTaskId,
                       std::optional<std::string> workflowTaskDefinitionId)
    : source_(source),
      name_(std::move(name)),
      variant_(variant),
      distribution_(distribution),
      version_(std::move(version)),
      workflowTaskId_(std::move(workflowTaskId)),
      workflowTaskDefinitionId_(std::move(workflowTaskDefinitionId)) {}

void ModuleInfo::encode(platform::Encoder& encoder) const {
  // The key "variant" stands for ModuleInfo::Variant here, native or web; Library uses the same
  // key for bundled or loader.
  detail::encodeRecord(
      encoder, *this, platform::field("source", &ModuleInfo::source_),
      platform::field("name", &ModuleInfo::name_),
      platform::field("variant", &ModuleInfo::variant_),
      platform::field("distribution", &ModuleInfo::distribution_),
      platform::field("version", &ModuleInfo::version_),
      platform::field("workflowTaskId", &ModuleInfo::workflowTaskId_),
      platform::field("workflowTaskDefinitionId", &ModuleInfo::workflowTaskDefinitionId_));
}

}  // namespace eventline
