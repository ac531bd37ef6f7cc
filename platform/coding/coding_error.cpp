/*
 * Makes the coding errors and their messages. The named factories fill in the fields that fit each
 * kind and leave the others empty. The text is put together from the kind, path and description
 * when what() is first called, and copies of an error reach the same text through a shared
 * pointer.
 */
#include "platform/coding/coding_error.h"

#include <mutex>
#include <utility>

namespace platform {

namespace detail {

// The flag lets threads that hold copies of one error call what() together: one builds the text,
// the others wait for it. The returned pointer stays valid while at least one copy lives.
struct LazyText {
  std::once_flag built;
  std::string text;

  template <class Build>
  const char* get(const Build& build) noexcept {
    // what() is noexcept, so an exception from building the text, such as a failed allocation,
    // must end here. call_once then leaves its flag unset, and a later call tries again.
    try {
      std::call_once(built, [&] { text = build(); });
      return text.c_str();
    } catch (...) {
      return "coding error";
    }
  }
};

}  // namespace detail

std::string_view toString(DecodingError::Kind kind) {
  switch (kind) {
    case DecodingError::Kind::typeMismatch:
      return "type mismatch";
    case DecodingError::Kind::valueNotFound:
      return "value not found";
    case DecodingError::Kind::keyNotFound:
      return "key not found";
    case DecodingError::Kind::dataCorrupted:
      return "data corrupted";
  }
  // Reached only by a value outside the enumeration; the switch covers each named kind.
  return "decoding error";
}

DecodingError::DecodingError(Kind kind, std::string expectedType, std::optional<CodingKey> key,
                             CodingErrorContext context)
    : kind_(kind),
      expectedType_(std::move(expectedType)),
      key_(std::move(key)),
      context_(std::move(context)),
      what_(std::make_shared<detail::LazyText>()) {}

const char* DecodingError::what() const noexcept {
  // The lambda reads this error's own fields, but runs before get returns, so it cannot outlive
  // them.
  return what_->get([&] {
    return std::string(toString(kind_)) + " at " + context_.codingPath.description() + ": " +
           context_.debugDescription;
  });
}

DecodingError DecodingError::typeMismatch(std::string expectedType, CodingErrorContext context) {
  return DecodingError(Kind::typeMismatch, std::move(expectedType), std::nullopt,
                       std::move(context));
}

DecodingError DecodingError::valueNotFound(std::string expectedType, CodingErrorContext context) {
  return DecodingError(Kind::valueNotFound, std::move(expectedType), std::nullopt,
                       std::move(context));
}

DecodingError DecodingError::keyNotFound(CodingKey key, CodingErrorContext context) {
  return DecodingError(Kind::keyNotFound, {}, std::move(key), std::move(context));
}

DecodingError DecodingError::dataCorrupted(CodingErrorContext context) {
  return DecodingError(Kind::dataCorrupted, {}, std::nullopt, std::move(context));
}

EncodingError::EncodingError(std::any value, CodingErrorContext context)
    : value_(std::move(value)),
      context_(std::move(context)),
      what_(std::make_shared<detail::LazyText>()) {}

const char* EncodingError::what() const noexcept {
  return what_->get([&] {
    return "invalid value at " + context_.codingPath.description() + ": " +
           context_.debugDescription;
  });
}

EncodingError EncodingError::invalidValue(std::any value, CodingErrorContext context) {
  return EncodingError(std::move(value), std::move(context));
}

}  // namespace platform
