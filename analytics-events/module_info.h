/*
 * Models one module by source, name, variant, channel and version, with two optional workflow task
 * ids. Its source and variant lists are defined here, while the distribution list comes from
 * library.h, so a channel added there also becomes a case of this class.
 */
#pragma once
// The module a module state event is about.

#include <optional>
#include <string>

#include "analytics-events/library.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_MODULE_SOURCE_CASES(X) \
  X(pralix, "Pralix")                    \
  X(corvane, "Corvane")                  \
  X(other, "Other")

#define EVENTLINE_MODULE_VARIANT_CASES(X) \
  X(native, "Native")                     \
  X(web, "Web")

class ModuleInfo {
 public:
  enum class Source { EVENTLINE_MODULE_SOURCE_CASES(PLATFORM_ENUM_CASE) };
  enum class Variant { EVENTLINE_MODULE_VARIANT_CASES(PLATFORM_ENUM_CASE) };
  // The same channels as Library::Distribution, kept a type of its own.
  enum class Distribution { EVENTLINE_DISTRIBUTION_CASES(PLATFORM_ENUM_CASE) };

  // The two trailing ids share a type, so the task's id has to come before its definition's id;
  // the compiler can't tell them apart.
  ModuleInfo(Source source, std::string name, Variant variant, Distribution distribution,
             std::string version, std::optional<std::string> workflowTaskId,
             std::optional<std::string> workflowTaskDefinitionId);

  void encode(platform::Encoder& encoder) const;

 private:
  Source source_;
  std::string name_;
  Variant variant_;
  Distribution distribution_;
  std::string version_;
  std::optional<std::string> workflowTaskId_;
  std::optional<std::string> workflowTaskDefinitionId_;
};

// Raw values are attached per type, so ModuleInfo::Distribution needs its own line even though
// Library::Distribution has one for the same list.
PLATFORM_RAW_VALUES(ModuleInfo::Source, EVENTLINE_MODULE_SOURCE_CASES)
PLATFORM_RAW_VALUES(ModuleInfo::Variant, EVENTLINE_MODULE_VARIANT_CASES)
PLATFORM_RAW_VALUES(ModuleInfo::Distribution, EVENTLINE_DISTRIBUTION_CASES)

}  // namespace eventline
