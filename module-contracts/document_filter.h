#pragma once
// Which documents the document module offers: selections to include or
// exclude and custom documents to add. An empty list is a value of its own,
// distinct from an absent one.

#include <optional>
#include <tuple>
#include <vector>

#include "module-contracts/document_custom_document.h"
#include "module-contracts/document_selection.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

template <class Extend>
struct DocumentFilterShape {
  std::optional<std::vector<DocumentSelection>> exclude;
  std::optional<std::vector<Extend>> extend;
  std::optional<std::vector<DocumentSelection>> include;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("exclude", &DocumentFilterShape::exclude),
                      platform::field("extend", &DocumentFilterShape::extend),
                      platform::field("include", &DocumentFilterShape::include)};
  }
};

using DocumentFilter = DocumentFilterShape<DocumentFilterExtend>;
using DocumentSelectionFilter = DocumentFilterShape<DocumentSelectionFilterExtend>;

}  // namespace covenary
