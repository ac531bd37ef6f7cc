#pragma once
// What the document module is given when it starts.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"

namespace covenary {

struct DocumentModuleInput {
  std::optional<std::string> preferredUserCountry;
  // A free string: the module decides what it matches.
  std::optional<std::string> preferredUserDocumentType;
  std::string taskId;

  static constexpr auto codingFields() {
    using C = DocumentModuleInput;
    return std::tuple{platform::field("preferredUserCountry", &C::preferredUserCountry),
                      platform::field("preferredUserDocumentType", &C::preferredUserDocumentType),
                      platform::field("taskId", &C::taskId)};
  }
};

}  // namespace covenary
