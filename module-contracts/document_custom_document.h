#pragma once
// Documents that the integrator or the workflow adds to the list of choices.
// Four contract types share this one shape; the tag keeps them distinct.

#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"

namespace covenary {

template <class Tag>
struct DocumentCustomDocumentShape {
  std::string country;
  std::string id;
  double pages;
  std::string subTitle;
  std::string title;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("country", &DocumentCustomDocumentShape::country),
                      platform::field("id", &DocumentCustomDocumentShape::id),
                      platform::field("pages", &DocumentCustomDocumentShape::pages),
                      platform::field("subTitle", &DocumentCustomDocumentShape::subTitle),
                      platform::field("title", &DocumentCustomDocumentShape::title)};
  }
};

// Element of DocumentModuleConfiguration::customDocuments.
using DocumentCustomDocument = DocumentCustomDocumentShape<struct DocumentCustomDocumentTag>;
// Element of DocumentFilter::extend.
using DocumentFilterExtend = DocumentCustomDocumentShape<struct DocumentFilterExtendTag>;
// Element of DocumentSelectionFilter::extend.
using DocumentSelectionFilterExtend =
    DocumentCustomDocumentShape<struct DocumentSelectionFilterExtendTag>;
using DocumentGenericDocumentType =
    DocumentCustomDocumentShape<struct DocumentGenericDocumentTypeTag>;

}  // namespace covenary
