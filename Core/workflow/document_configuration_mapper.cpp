/*
 * Translates the public document options into the module's configuration. Enumerations cross over
 * by raw value and list entries are copied field by field. An absent list stays absent, so it
 * remains distinct from an empty one.
 */
#include "Core/workflow/document_configuration_mapper.h"

#include <optional>
#include <vector>

#include "platform/coding/raw_value.h"

namespace core {

namespace {

// Both sides name every standard document type with the same raw value.
covenary::DocumentTypeEnum moduleDocumentType(portica::DocumentType type) {
  // The dereference relies on the shared raw values: a public type without a module counterpart
  // would leave nothing to dereference, so both enumerations must grow together.
  return *platform::fromRawValue<covenary::DocumentTypeEnum>(platform::rawValue(type));
}

covenary::DocumentNFCPolicy moduleNFCPolicy(portica::NFCPolicy policy) {
  return *platform::fromRawValue<covenary::DocumentNFCPolicy>(platform::rawValue(policy));
}

std::optional<std::vector<covenary::DocumentSelection>> moduleSelections(
    const std::optional<std::vector<portica::DocumentSelection>>& selections) {
  if (!selections) return std::nullopt;
  std::vector<covenary::DocumentSelection> mapped;
  for (const auto& selection : *selections) {
    mapped.push_back({moduleDocumentType(selection.documentType), selection.issuingCountry,
                      selection.allCountries, selection.id});
  }
  return mapped;
}

std::optional<std::vector<covenary::DocumentFilterExtend>> moduleExtensions(
    const std::optional<std::vector<portica::GenericDocument>>& documents) {
  if (!documents) return std::nullopt;
  std::vector<covenary::DocumentFilterExtend> mapped;
  for (const auto& document : *documents) {
    // Filled by position, so the order must follow the module type's declaration. The page count
    // is converted to a double: 2 pages become 2.0.
    mapped.push_back({document.country, document.id, static_cast<double>(document.pages),
                      document.subtitle, document.title});
  }
  return mapped;
}

}  // namespace

covenary::DocumentModuleConfiguration DocumentConfigurationMapper::configuration(
    const portica::Document::DocumentOptions& options) const {
  covenary::DocumentModuleConfiguration configuration;
  configuration.captureType = covenary::DocumentCaptureType::photo;
  // Without filtering options the filter is left as constructed, rather than set to one whose
  // three lists are absent.
  if (const auto& filtering = options.documentFiltering) {
    covenary::DocumentFilter filter;
    filter.exclude = moduleSelections(filtering->exclude);
    filter.extend = moduleExtensions(filtering->extend);
    filter.include = moduleSelections(filtering->include);
    configuration.filter = std::move(filter);
  }
  configuration.nfcPolicy = moduleNFCPolicy(options.nfcPolicy);
  configuration.uploadFallback = false;
  return configuration;
}

}  // namespace core
