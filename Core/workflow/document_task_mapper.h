#pragma once
// Document tasks ("upload_document_photo"): the hosted document module with
// the documents, capture type and NFC policy of the task, and the applicant's
// preferred country and document type. The navigator completes a document
// task with the document-capture completion, not with `output`, and reads the
// task's NFC policy from `configuration()`.

#include "Core/workflow/task_mapper.h"
#include "module-contracts/document_module_configuration.h"
#include "module-contracts/document_module_input.h"

namespace core {

class DocumentTaskMapper final
    : public CaptureModuleTaskMapper<covenary::CaptureModule::document,
                                     covenary::DocumentModuleInput,
                                     covenary::DocumentModuleConfiguration> {
 public:
  explicit DocumentTaskMapper(ApplicantTask task) : CaptureModuleTaskMapper(std::move(task)) {}

  // An empty list or null stands for no preferences; anything else must be
  // an object whose preferences are strings. The task id always goes along.
  Input input() const override;
  // Fails on a configuration that is no object or has a field of the wrong
  // type, one bad entry failing the whole; only a document type of no known
  // kind (its entry is dropped) and an NFC option naming no policy (the
  // policy is absent) are let through.
  Config configuration() const override;
  // The captured media in the order front, front video, back, back video:
  // [{"id": ..., "type": "document_photo" or "document_video"}]. An output
  // that is no document output gives [].
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
