/*
 * Holds a JSON configuration and works out what a section looks like in a given situation. A scope
 * value is first encoded to a point; resolvedSection then finds the root's object, walks its
 * override list in order and merges the matching configs over a copy of the section. The same
 * recursive merge joins two configurations, so both sides' overrides survive. Malformed override
 * entries are passed over, while a missing root or a point that is no object is thrown.
 */
#include "Core/configuration/scoped_config.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/bundle/bundle.h"
#include "platform/coding/fatal_error.h"

namespace core {
namespace {

const std::string kScopedConfigs = "scoped_configs";

std::string printed(const JSON& value) {
  return platform::JSONEncoder().encode(value).toString();
}

// A member of the scope matches when the point has it and its value equals
// the point's, or it is a list holding the point's value. Kinds compare
// strictly: true is not 1, "1" is not 1.
bool matches(const JSON::Object& scope, const JSON::Object& point) {
  // Equality is tried before list membership, so a list in the scope also matches a point that
  // holds the very same list. With scope {"document_type": ["passport", "id"]}, a point holding
  // "id" matches and one without document_type does not.
  return std::all_of(scope.begin(), scope.end(), [&point](const auto& member) {
    const auto found = point.find(member.first);
    if (found == point.end()) return false;
    if (member.second == found->second) return true;
    const auto* values = member.second.asArray();
    return values != nullptr &&
           std::find(values->begin(), values->end(), found->second) != values->end();
  });
}

// The entries of a "scoped_configs" value, when it is a list of objects.
const JSON::Array* overrideEntries(const JSON::Object& section) {
  const auto found = section.find(kScopedConfigs);
  if (found == section.end()) return nullptr;
  const auto* entries = found->second.asArray();
  if (entries == nullptr) return nullptr;
  // One entry that is not an object disables the whole list, so the plain section is used.
  const bool allObjects = std::all_of(entries->begin(), entries->end(), [](const JSON& entry) {
    return entry.asObject() != nullptr;
  });
  return allObjects ? entries : nullptr;
}

ScopedConfig readDefaults() {
  const auto kit = platform::Bundle::open(platform::Bundle::kitResourcesPath());
  const auto path = kit ? kit->pathForResource("default-scoped-config", "json") : std::nullopt;
  if (!path) {
    platform::fatalError("The kit's resource default-scoped-config.json is missing from " +
                         platform::Bundle::kitResourcesPath().string());
  }
  std::ifstream file(*path, std::ios::binary);
  // A file that cannot be opened gives empty text here, which fails to decode below and ends as
  // the empty configuration.
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  try {
    return ScopedConfig::fromData(platform::Data::fromString(text));
  } catch (const std::exception&) {
    return ScopedConfig();
  }
}

}  // namespace

ScopePoint ScopePoint::from(const platform::Data& encoded) {
  ScopePoint scope{std::nullopt, encoded.toString()};
  try {
    const auto value = platform::JSONDecoder().decode<JSON>(encoded);
    // The point stays unset for JSON that is no object and for undecodable text; the printed form
    // is kept either way, for the error message.
    if (const auto* object = value.asObject()) scope.point = *object;
  } catch (const platform::DecodingError&) {
  }
  return scope;
}

JSON mergingScoped(const JSON& base, const JSON& added) {
  const auto* mine = base.asObject();
  const auto* theirs = added.asObject();
  if (mine == nullptr || theirs == nullptr) return added;
  JSON::Object merged = *mine;
  for (const auto& [key, value] : *theirs) {
    auto found = merged.find(key);
    if (found != merged.end() && found->second.asObject() != nullptr &&
        value.asObject() != nullptr) {
      found->second = mergingScoped(found->second, value);
    } else {
      merged.insert_or_assign(key, value);
    }
  }
  // The loop above lets the added list replace the base's, so the list is rebuilt from the two
  // untouched inputs: base [a] and added [b] give [a, b]. Recursion repeats this at each depth
  // where both sides hold objects.
  JSON::Array entries;
  for (const auto* side : {mine, theirs}) {
    const auto found = side->find(kScopedConfigs);
    if (found == side->end()) continue;
    if (const auto* list = found->second.asArray())
      entries.insert(entries.end(), list->begin(), list->end());
  }
  // A value that is not a list contributes no entries; if neither side has a list but the key is
  // present, it becomes an empty list.
  if (!entries.empty() || merged.contains(kScopedConfigs)) {
    merged.insert_or_assign(kScopedConfigs, JSON::array(std::move(entries)));
  }
  return JSON::object(std::move(merged));
}

// Keeps config_ an object at all times, which resolvedSection relies on when it dereferences
// asObject() without a check.
ScopedConfig::ScopedConfig(JSON config)
    : config_(config.asObject() != nullptr ? std::move(config) : JSON::emptyObject()) {}

ScopedConfig ScopedConfig::fromData(const platform::Data& data) {
  JSON value = platform::JSONDecoder().decode<JSON>(data);
  if (value.asObject() == nullptr) throw ScopedConfigError::invalidJSONData();
  return ScopedConfig(std::move(value));
}

const ScopedConfig& ScopedConfig::defaultValue() {
  // Allocated once and never deleted, so the reference stays valid even while other statics are
  // destroyed at exit.
  static const auto* defaults = new ScopedConfig(readDefaults());
  return *defaults;
}

ScopedConfig ScopedConfig::merging(const ScopedConfig& other) const {
  return ScopedConfig(mergingScoped(config_, other.config_));
}

JSON ScopedConfig::resolvedSection(std::string_view root, const ScopePoint& scope) const {
  if (!scope.point) throw ScopedConfigError::invalidPoint(scope.printed);
  const auto* object = config_.asObject();
  const auto found = object->find(std::string(root));
  if (found == object->end() || found->second.asObject() == nullptr) {
    throw ScopedConfigError::invalidInput("Config: " + printed(config_) +
                                          ", root: " + std::string(root));
  }
  const auto& section = *found->second.asObject();
  // Merging goes into this copy while the loop reads the original section. A "scoped_configs" list
  // inside an entry's config is therefore appended to the result but not evaluated in this pass.
  JSON result = found->second;
  const auto* entries = section.empty() ? nullptr : overrideEntries(section);
  if (entries == nullptr) return result;
  for (const auto& entry : *entries) {
    const auto& members = *entry.asObject();
    const auto scopeMember = members.find("scope");
    const auto configMember = members.find("config");
    // An entry lacking an object for either member is skipped alone; the others still apply.
    if (scopeMember == members.end() || scopeMember->second.asObject() == nullptr) continue;
    if (configMember == members.end() || configMember->second.asObject() == nullptr) continue;
    if (matches(*scopeMember->second.asObject(), *scope.point)) {
      result = mergingScoped(result, configMember->second);
    }
  }
  return result;
}

}  // namespace core
