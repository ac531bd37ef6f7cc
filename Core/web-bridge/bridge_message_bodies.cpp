/*
 * Reads the loosely typed bodies of page messages into typed values. Each reader takes the body as
 * an array, checks the elements it needs, and answers a wrong shape with no value, unset flags or
 * an error value. An absent body goes the same way as one of another kind, since both give a null
 * array. Where a declared type is wanted, the element is written out as JSON data and decoded from
 * that. The helpers that return pointers point into the body, so their results must not outlive
 * it.
 */
#include "Core/web-bridge/bridge_message_bodies.h"

#include <exception>

#include "Core/network/json_serialization.h"
#include "Core/web-bridge/bridge_message_receipt.h"
#include "platform/coding/json_decoder.h"

namespace core {

namespace {

// A body of packed numbers gives none: it holds no string or object, which
// every reader here needs at the places it reads, so it is malformed as the
// same numbers unpacked would be.
const UntypedArray* arrayOf(const std::optional<UntypedValue>& body) {
  return body ? body->get<UntypedArray>() : nullptr;
}

// The elements as objects, when every one is an object.
std::optional<std::vector<const UntypedMap*>> objectsOf(const std::optional<UntypedValue>& body) {
  const auto* array = arrayOf(body);
  if (!array) return std::nullopt;
  std::vector<const UntypedMap*> objects;
  for (const auto& element : *array) {
    const auto* object = element.get<UntypedMap>();
    // One element that is no object rejects the whole array, even for a reader that uses only the
    // first: an object followed by the number 5 gives none.
    if (!object) return std::nullopt;
    objects.push_back(object);
  }
  return objects;
}

// A missing key and a value that is not text give the same answer, so callers cannot tell them
// apart.
std::optional<std::string> textMember(const UntypedMap& map, const std::string& key) {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  if (const auto* text = found->second.get<std::string>()) return *text;
  return std::nullopt;
}

// The page's true (a boolean singleton or a native boolean) or the number 1.
bool isSetFlag(const UntypedValue& value) {
  if (const auto* flag = value.get<bool>()) return *flag;
  // The number may be held as an object, an integer or a double, so each is tried. 1 and 1.0 set
  // the flag; 2 and the text "true" do not.
  if (const auto* number = value.get<NumberObject>()) return number->doubleValue() == 1;
  if (const auto* integer = value.get<std::int64_t>()) return *integer == 1;
  if (const auto* real = value.get<double>()) return *real == 1;
  return false;
}

// Both the writing and the decoding are inside the try, so a failure of either gives none.
template <class T>
std::optional<T> decodeObject(const UntypedMap& object) {
  try {
    return platform::JSONDecoder().decode<T>(JSONSerialization::data(UntypedValue(object)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// What a record may say of a link: its scheme and host, when it has them.
std::string linkOrigin(const std::string& text) {
  const auto url = platform::URL::fromString(text);
  // The text itself is not repeated, since an unreadable link cannot be cut down to its scheme and
  // host.
  if (!url) return "a link that is no absolute URL";
  return url->scheme() + "://" + url->host();
}

}  // namespace

std::optional<BridgeErrorPayload> parseErrorPayload(const std::optional<UntypedValue>& body) {
  const auto objects = objectsOf(body);
  // An empty array passes objectsOf as an empty list, so it must be ruled out before front() is
  // called.
  if (!objects || objects->empty()) return std::nullopt;
  const UntypedMap& first = *objects->front();
  // A first object with neither member still gives a payload, with both fields empty; that differs
  // from no payload at all.
  return BridgeErrorPayload{textMember(first, "message"), textMember(first, "type")};
}

std::variant<ExecutionResult, WebModuleExecutorError> finishResult(
    const std::optional<UntypedValue>& body) {
  const auto* array = arrayOf(body);
  // Two elements are needed and further ones are ignored; a shorter array goes straight to the
  // error below.
  if (array && array->size() >= 2) {
    std::optional<ModuleOptions> options;
    try {
      // A decoding failure is dropped here: the options stay empty and control reaches the same
      // error as for a wrong shape.
      options = platform::JSONDecoder().decode<ModuleOptions>(JSONSerialization::data((*array)[1]));
    } catch (const std::exception&) {
    }
    if (options) {
      return ExecutionResult::output(ExecutionResult::Output::data(JSON((*array)[0]), *options));
    }
  }
  return WebModuleExecutorError::moduleFinishedWithIncorrectData(body);
}

PermissionDeniedFlags permissionDeniedFlags(const std::optional<UntypedValue>& body) {
  const auto* array = arrayOf(body);
  if (!array || array->empty()) return {};
  const auto* first = array->front().get<UntypedMap>();
  if (!first) return {};
  const auto flag = [&](const std::string& key) {
    const auto found = first->find(key);
    return found != first->end() && isSetFlag(found->second);
  };
  // Filled by position, video then audio. Both fields are bool, so a swapped order would still
  // compile.
  return {flag("video"), flag("audio")};
}

std::optional<std::string> biometricTokenRequest(const std::optional<UntypedValue>& body,
                                                 const Logging& logger, SourceLocation location) {
  const auto* array = arrayOf(body);
  // Only the first element's type counts; whatever follows it is ignored.
  const auto* hash = array && !array->empty() ? array->front().get<std::string>() : nullptr;
  if (!hash) {
    logger.error(
        [&] {
          return "Malformed onBiometricTokenRequested payload: " + summarizeBridgeValue(body);
        },
        {}, location);
    return std::nullopt;
  }
  return *hash;
}

std::optional<GeneratedBiometricToken> generatedBiometricToken(
    const std::optional<UntypedValue>& body, const Logging& logger, SourceLocation location) {
  const auto* array = arrayOf(body);
  // The size is tested before either index is used, so a one-element array gives two null pointers
  // and takes the failure path.
  const auto* hash = array && array->size() >= 2 ? (*array)[0].get<std::string>() : nullptr;
  const auto* token = array && array->size() >= 2 ? (*array)[1].get<std::string>() : nullptr;
  if (!hash || !token) {
    logger.error(
        [&] {
          return "Malformed onBiometricTokenGenerated payload: " + summarizeBridgeValue(body);
        },
        {}, location);
    return std::nullopt;
  }
  return GeneratedBiometricToken{*hash, *token};
}

std::optional<ExternalLink> externalLink(const std::optional<UntypedValue>& body,
                                         const Logging& logger, SourceLocation location) {
  // Every failure below goes through here, which gives the records one opening text and the
  // caller's location.
  const auto fail = [&](const std::string& what) -> std::optional<ExternalLink> {
    logger.error([&] { return "Failed to build external link url: " + what; }, {}, location);
    return std::nullopt;
  };
  const auto* array = arrayOf(body);
  const auto* object = array && !array->empty() ? array->front().get<UntypedMap>() : nullptr;
  if (!object) return fail(summarizeBridgeValue(body));
  const auto response = decodeObject<portica::CaptureSdkExternalLinkResponse>(*object);
  if (!response) return fail("a link request that does not decode");
  const auto url = platform::URL::fromString(response->url);
  // The system opener would hand any scheme to whatever claims it; a page
  // may only open web addresses.
  if (!url || (url->scheme() != "https" && url->scheme() != "http")) {
    return fail(linkOrigin(response->url));
  }
  const auto target = response->target.value_or(portica::LinkTarget::overlay);
  logger.debug(
      [&] {
        return "Opening external link: " + linkOrigin(response->url) +
               " target=" + std::string(platform::rawValue(target));
      },
      {}, location);
  return ExternalLink{*url, target};
}

std::optional<std::pair<UntypedMap, UntypedMap>> analyticsEventAndContext(
    const std::optional<UntypedValue>& body) {
  // Elements after the second are not returned but must still be objects, as objectsOf refuses a
  // mixed array.
  const auto objects = objectsOf(body);
  if (!objects || objects->size() < 2) return std::nullopt;
  // Copies both maps, so the result does not depend on the body's lifetime.
  return std::pair{*(*objects)[0], *(*objects)[1]};
}

}  // namespace core
