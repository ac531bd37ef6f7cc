/*
 * Derives what analytics needs to know about a module from its definition and configuration. Both
 * public builders take the name from moduleNameAndVersion, so a configured analyticsName changes
 * the module info and the back-navigation lookup alike.
 */
#include "Core/runtime/module_analytics.h"

#include "platform/coding/raw_value.h"
#include "platform/text/case_mapping.h"

namespace core {

// An external module keeps its own name, has an empty version and ignores the configuration. For a
// hosted one, a string under "analyticsName" replaces the name but not the version; a
// configuration that is no object, or a value that is no string, changes nothing.
ModuleNameAndVersion moduleNameAndVersion(const portica::Module& module,
                                          const JSON& configuration) {
  const auto* hosted = std::get_if<portica::Module::Hosted>(&module.value);
  if (!hosted) return {module.name(), ""};
  ModuleNameAndVersion result{hosted->module, hosted->version};
  if (const auto* members = configuration.asObject()) {
    const auto found = members->find("analyticsName");
    if (found != members->end()) {
      if (const auto* name = found->second.asString()) result.name = *name;
    }
  }
  return result;
}

eventline::ModuleInfo makeModuleInfo(const portica::Module& module,
                                     eventline::ModuleInfo::Variant variant,
                                     const std::string& instructionID, const JSON& configuration) {
  auto [name, version] = moduleNameAndVersion(module, configuration);
  // Any variant other than native is reported as delivered over the network.
  const auto distribution = variant == eventline::ModuleInfo::Variant::native
                                ? eventline::ModuleInfo::Distribution::swiftPackageManager
                                : eventline::ModuleInfo::Distribution::contentDeliveryNetwork;
  return eventline::ModuleInfo(eventline::ModuleInfo::Source::pralix, name, variant, distribution,
                               std::move(version), instructionID, name);
}

namespace {

// The length in bytes of the first UTF-8 character.
std::size_t firstCharacterLength(const std::string& text) {
  std::size_t length = text.empty() ? 0 : 1;
  // Continuation bytes have the top bits 10. For "é", bytes C3 A9, the loop sees A9 & C0 = 80 and
  // the length becomes 2; a following plain letter ends it.
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

// Only the first character is uppercased before the raw-value lookup, so "facePhoto" is looked up
// as "FacePhoto". The result is empty when no analytics module has that raw value.
std::optional<eventline::AnalyticsModule> backNavigationModule(const portica::Module& module,
                                                               const JSON& configuration) {
  const auto name = moduleNameAndVersion(module, configuration).name;
  const auto first = firstCharacterLength(name);
  return platform::fromRawValue<eventline::AnalyticsModule>(
      platform::uppercased(std::string_view(name).substr(0, first)) + name.substr(first));
}

}  // namespace core
