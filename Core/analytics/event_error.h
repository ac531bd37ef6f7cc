#pragma once
// Claims of the SDK token that analytics cannot use. The messages never
// quote the claim: token contents stay out of errors.

#include <string_view>

#include "public-api/kit_error.h"

namespace core {

class EventError : public portica::KitError {
 public:
  enum class Kind { invalidClientUUID, invalidApplicantID };

  static EventError invalidClientUUID() { return EventError(Kind::invalidClientUUID); }
  static EventError invalidApplicantID() { return EventError(Kind::invalidApplicantID); }

  Kind kind() const { return kind_; }
  // The case name.
  const char* what() const noexcept override {
    return kind_ == Kind::invalidClientUUID ? "invalidClientUUID" : "invalidApplicantID";
  }
  std::string_view typeName() const override { return "EventError"; }

 private:
  explicit EventError(Kind kind) : kind_(kind) {}
  Kind kind_;
};

}  // namespace core
