#pragma once
// The document module's configuration for a classic flow's Document step.
// Its fixed choices differ from the workflow's: photo capture, upload
// fallback off, no classification and no finishing through the backend.

#include "module-contracts/document_module_configuration.h"
#include "public-api/document.h"

namespace core {

class DocumentConfigurationMapper {
 public:
  covenary::DocumentModuleConfiguration configuration(
      const portica::Document::DocumentOptions& options) const;
};

}  // namespace core
