/*
 * Translates a document task from the service into the hosted module's input and configuration,
 * and the module's result back into completion data. Input and configuration are decoded with
 * snakeDecoder into the structs of document_task_config and then copied into the module's types.
 * The result is decoded with the plain decoder and reduced to a list of media ids. Custom
 * documents go to three places in the configuration: the filter's extend list, its include list
 * and the module's own customDocuments.
 */
#include "Core/workflow/document_task_mapper.h"

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/foundation/json_coders.h"
#include "Core/workflow/task_mapper_makers.h"
#include "module-contracts/document_module_output.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"
#include "platform/text/case_mapping.h"

namespace core {

// The task's configuration and input as the service sends them, in either
// key form. Outside the unnamed namespace: an enumeration with raw values
// declares a helper that would go unused there.
namespace document_task_config {

struct SelectionDetails {
  std::optional<std::string> countryName;
  std::optional<bool> nfcProcessable;
  std::optional<std::string> documentName;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("countryName", &SelectionDetails::countryName),
                      platform::field("nfcProcessable", &SelectionDetails::nfcProcessable),
                      platform::field("documentName", &SelectionDetails::documentName)};
  }
};

struct DocumentConfiguration {
  // This and the issuing country are required, so an entry lacking either fails the whole
  // configuration. The type is kept as text so that includedDocuments can drop an unknown one
  // instead of the decoding failing on it.
  std::string documentType;
  std::string issuingCountry;
  // Accepted and not used.
  std::optional<SelectionDetails> config;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentConfiguration::documentType),
                      platform::field("issuingCountry", &DocumentConfiguration::issuingCountry),
                      platform::field("config", &DocumentConfiguration::config)};
  }
};

using CustomDocument = covenary::DocumentCustomDocumentShape<struct TaskCustomDocumentTag>;

struct Configuration {
  std::optional<std::vector<DocumentConfiguration>> documentSelection;
  std::optional<std::vector<CustomDocument>> customDocuments;
  std::optional<std::string> nfcOptions;
  // Accepted and not used.
  std::optional<bool> forceCrossDeviceFlow;
  // Decoded straight to the enumeration, so an unknown capture type fails the decoding, unlike
  // documentType and nfcOptions, which arrive as text and are matched later.
  std::optional<covenary::DocumentCaptureType> captureType;

  static constexpr auto codingFields() {
    using C = Configuration;
    return std::tuple{platform::field("documentSelection", &C::documentSelection),
                      platform::field("customDocuments", &C::customDocuments),
                      platform::field("nfcOptions", &C::nfcOptions),
                      platform::field("forceCrossDeviceFlow", &C::forceCrossDeviceFlow),
                      platform::field("captureType", &C::captureType)};
  }
};

struct Input {
  std::optional<std::string> preferredUserCountry;
  std::optional<std::string> preferredUserDocumentType;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("preferredUserCountry", &Input::preferredUserCountry),
        platform::field("preferredUserDocumentType", &Input::preferredUserDocumentType)};
  }
};

// One list gives both the enumerators and their raw strings, so the two stay in step. The strings
// end up as "type" in the completed task's media, so changing one changes what is sent.
#define CORE_DOCUMENT_MEDIA_TYPE_CASES(X) \
  X(documentPhoto, "document_photo")      \
  X(documentVideo, "document_video")

enum class DocumentMediaType { CORE_DOCUMENT_MEDIA_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentMediaType, CORE_DOCUMENT_MEDIA_TYPE_CASES)

struct PhotoID {
  std::string id;
  std::optional<DocumentMediaType> type;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &PhotoID::id), platform::field("type", &PhotoID::type)};
  }
};

}  // namespace document_task_config

namespace {

// The policies' raw values are single capitalised words: the option matches
// one when, lower-cased, it is that word lower-cased, so "required",
// "Required" and "REQUIRED" all name it.
std::optional<covenary::DocumentNFCPolicy> nfcPolicy(const std::optional<std::string>& option) {
  if (!option) return std::nullopt;
  // Lower-casing everything and then raising the first letter gives the form of the raw values:
  // "REQUIRED" becomes "required" and then "Required". An empty option stays empty, and a first
  // character outside a to z is left as it is.
  std::string capitalised = platform::lowercased(*option);
  if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z') {
    capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
  }
  return platform::fromRawValue<covenary::DocumentNFCPolicy>(capitalised);
}

// One body serves both module types made from custom documents. Each is filled by position with
// country, id, pages, subtitle and title, so a type used here must take its members in that order.
template <class Custom>
std::optional<std::vector<Custom>> customList(
    const std::optional<std::vector<document_task_config::CustomDocument>>& documents) {
  if (!documents) return std::nullopt;
  std::vector<Custom> mapped;
  mapped.reserve(documents->size());
  for (const auto& document : *documents) {
    mapped.push_back(
        {document.country, document.id, document.pages, document.subTitle, document.title});
  }
  return mapped;
}

// The standard documents of the selection, then one generic document per
// custom document; absent when there is none.
std::optional<std::vector<covenary::DocumentSelection>> includedDocuments(
    const document_task_config::Configuration& config) {
  std::vector<covenary::DocumentSelection> included;
  if (config.documentSelection) {
    for (const auto& entry : *config.documentSelection) {
      const auto type = platform::fromRawValue<covenary::DocumentTypeEnum>(entry.documentType);
      // Only this entry is skipped and the rest of the selection survives. If it was the sole
      // entry and there are no custom documents, the list ends up empty and the result is absent.
      if (!type) continue;
      included.push_back({*type, entry.issuingCountry, std::nullopt, std::nullopt});
    }
  }
  if (config.customDocuments) {
    for (const auto& document : *config.customDocuments) {
      // Every custom document gets the same generic type, so the country and id are what
      // distinguish it here. The id is the one customList gives the matching entry in the filter's
      // extend list.
      included.push_back({covenary::DocumentTypeEnum::genericDocument, document.country,
                          std::nullopt, document.id});
    }
  }
  if (included.empty()) return std::nullopt;
  return included;
}

// Needs nothing of Side but an id, so the same code serves images and videos. An absent side adds
// no entry, which leaves the list without gaps or nulls.
template <class Side>
void appendMedia(JSON::Array& media, const std::optional<Side>& side,
                 document_task_config::DocumentMediaType type) {
  if (!side) return;
  media.push_back(mapToJSON(document_task_config::PhotoID{side->id, type}, platform::JSONEncoder(),
                            platform::JSONDecoder()));
}

}  // namespace

DocumentTaskMapper::Input DocumentTaskMapper::input() const {
  std::optional<document_task_config::Input> preferences;
  // An empty array would not decode as an object, so it is caught before decoding. Null needs no
  // such check, since it decodes to an empty optional.
  if (!task().input.isEmptyArray()) {
    preferences = mapToCodable<std::optional<document_task_config::Input>>(
        task().input, platform::JSONEncoder(), snakeDecoder());
  }
  Input input;
  if (preferences) {
    input.preferredUserCountry = preferences->preferredUserCountry;
    input.preferredUserDocumentType = preferences->preferredUserDocumentType;
  }
  input.taskId = task().id;
  return input;
}

DocumentTaskMapper::Config DocumentTaskMapper::configuration() const {
  // Nothing is caught here, unlike in output: a configuration that cannot be decoded throws to the
  // caller.
  const auto config = mapToCodable<document_task_config::Configuration>(
      task().config, platform::JSONEncoder(), snakeDecoder());
  covenary::DocumentFilter filter;
  filter.extend = customList<covenary::DocumentFilterExtend>(config.customDocuments);
  // The two lists can differ in presence: an empty customDocuments gives an empty extend list,
  // while include is absent unless a standard document fills it.
  filter.include = includedDocuments(config);

  Config configuration;
  configuration.allowModuleFinishViaBackend = false;
  configuration.captureType = config.captureType.value_or(covenary::DocumentCaptureType::photo);
  configuration.classifyDocument = true;
  configuration.customDocuments =
      customList<covenary::DocumentCustomDocument>(config.customDocuments);
  configuration.filter = std::move(filter);
  configuration.nfcPolicy = nfcPolicy(config.nfcOptions);
  return configuration;
}

JSON DocumentTaskMapper::output(const JSON& moduleOutput) const {
  covenary::DocumentModuleOutput output;
  try {
    output = mapToCodable<covenary::DocumentModuleOutput>(moduleOutput, platform::JSONEncoder(),
                                                          platform::JSONDecoder());
  } catch (const std::exception&) {
    return JSON::array({});
  }
  using document_task_config::DocumentMediaType;
  JSON::Array media;
  // The calls fix the order of the list. A front with id "a" and a front video with id "b", with
  // no back, give "a" as document_photo and then "b" as document_video.
  appendMedia(media, output.sides.front, DocumentMediaType::documentPhoto);
  appendMedia(media, output.sides.frontVideo, DocumentMediaType::documentVideo);
  appendMedia(media, output.sides.back, DocumentMediaType::documentPhoto);
  appendMedia(media, output.sides.backVideo, DocumentMediaType::documentVideo);
  return JSON::array(std::move(media));
}

std::shared_ptr<const TaskMapper> makeDocumentTaskMapper(ApplicantTask task) {
  return std::make_shared<const DocumentTaskMapper>(std::move(task));
}

}  // namespace core
