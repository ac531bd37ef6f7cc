#include "Core/network/default_request.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "Core/network/network_error.h"

namespace core {

namespace {

// "scheme://authority...": a base that leaves the authority out would take
// the first segment of the path appended to it for its host.
bool namesItsHost(std::string_view base) {
  const std::size_t separator = base.find("://");
  if (separator == std::string_view::npos || separator == 0) return false;
  const std::string_view authority = base.substr(separator + 3);
  return !authority.empty() && authority.front() != '/';
}

// Adds a value the way repeated header fields combine: a second value for a
// field already present is appended after a comma.
void addValue(platform::URLRequest& request, const std::string& value, const std::string& field) {
  if (auto existing = request.value(field)) {
    request.setValue(*existing + "," + value, field);
  } else {
    request.allHTTPHeaderFields.emplace_back(field, value);
  }
}

}  // namespace

platform::URLRequest DefaultRequest::urlRequest(const platform::JSONEncoder& encoder) const {
  // The base must name its host by itself: "https:/" followed by the path
  // "/v3.6/..." would read as host "v3.6". A base with a query or fragment
  // would swallow the path appended to it.
  const std::string base = host.baseURL();
  const bool usableBase = namesItsHost(base) && base.find_first_of("?#") == std::string::npos;
  auto url = usableBase ? platform::URL::fromString(base + path) : std::nullopt;
  if (url && queryItems) {
    auto components = platform::URLComponents::fromURL(*url);
    components.queryItems = *queryItems;
    url = components.url();
  }
  // A bearer token must never travel in the clear.
  if (!url || !platform::isHTTPSOrLoopback(*url)) throw NetworkError::urlCreatingError();

  platform::URLRequest request(*url);
  request.httpMethod = std::string(platform::rawValue(method));

  // The base fields unless `headers` replace them, then `headers`; by
  // reference, as every call makes a request. Never destroyed: a run's
  // thread may still make a request while the process exits.
  static const std::string& json = *new std::string("application/json");
  const RequestHeader baseFields[] = {RequestHeader::accept(), RequestHeader::contentType()};
  std::vector<std::pair<const RequestHeader*, const std::string*>> ordered;
  ordered.reserve(std::size(baseFields) + (headers ? headers->size() : 0));
  for (const auto& key : baseFields) {
    if (!headers || !headers->contains(key)) ordered.emplace_back(&key, &json);
  }
  if (headers) {
    for (const auto& [key, value] : *headers) ordered.emplace_back(&key, &value);
  }
  // The base fields first, then the custom ones by name, so the wire order
  // does not depend on hashing.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a.first->isCustom() != b.first->isCustom()) return !a.first->isCustom();
    return a.first->fieldName() < b.first->fieldName();
  });
  request.allHTTPHeaderFields.reserve(ordered.size());
  for (const auto& [key, value] : ordered) addValue(request, *value, key->fieldName());

  if (body) {
    if (const auto* raw = body->rawData()) {
      request.httpBody = *raw;
    } else {
      try {
        request.httpBody = body->bytes(encoder);
      } catch (const std::exception&) {
        throw NetworkError::bodyEncodingError();
      }
    }
  }
  return request;
}

}  // namespace core
