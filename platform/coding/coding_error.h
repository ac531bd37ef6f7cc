#pragma once
// The errors of the coding layer: four kinds of decoding error and one kind of
// encoding error, each with the coding path where it happened.

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/coding/coding_path.h"

namespace platform {

namespace detail {
// An error's message, built on first use and shared by copies of the error.
struct LazyText;
}  // namespace detail

struct CodingErrorContext {
  CodingPath codingPath;
  std::string debugDescription;
  std::exception_ptr underlyingError;
};

class DecodingError : public std::exception {
 public:
  enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

  // `expectedType`: the type that was asked for (type mismatch, value not found).
  static DecodingError typeMismatch(std::string expectedType, CodingErrorContext context);
  static DecodingError valueNotFound(std::string expectedType, CodingErrorContext context);
  static DecodingError keyNotFound(CodingKey key, CodingErrorContext context);
  static DecodingError dataCorrupted(CodingErrorContext context);

  Kind kind() const { return kind_; }
  const std::string& expectedType() const { return expectedType_; }
  // The missing key of a key-not-found error.
  const std::optional<CodingKey>& key() const { return key_; }
  const CodingErrorContext& context() const { return context_; }
  // "<kind> at <path>: <description>".
  const char* what() const noexcept override;

 private:
  DecodingError(Kind kind, std::string expectedType, std::optional<CodingKey> key,
                CodingErrorContext context);
  Kind kind_;
  std::string expectedType_;
  std::optional<CodingKey> key_;
  CodingErrorContext context_;
  // Readers that try one type after another throw and drop many errors, and
  // the path text of a deep value grows with its depth: built only when read.
  std::shared_ptr<detail::LazyText> what_;
};

class EncodingError : public std::exception {
 public:
  enum class Kind { invalidValue };

  static EncodingError invalidValue(std::any value, CodingErrorContext context);

  Kind kind() const { return Kind::invalidValue; }
  // The offending value.
  const std::any& value() const { return value_; }
  const CodingErrorContext& context() const { return context_; }
  // "invalid value at <path>: <description>".
  const char* what() const noexcept override;

 private:
  EncodingError(std::any value, CodingErrorContext context);
  std::any value_;
  CodingErrorContext context_;
  std::shared_ptr<detail::LazyText> what_;
};

std::string_view toString(DecodingError::Kind kind);

}  // namespace platform
