#pragma once
// Face photo tasks ("upload_face_photo"): the hosted face photo module, told
// whether to show its introduction; the task is completed with the identifier
// the module reports.

#include "Core/workflow/task_mapper.h"
#include "module-contracts/face_module.h"

namespace core {

class FacePhotoTaskMapper final
    : public CaptureModuleTaskMapper<covenary::CaptureModule::facePhoto, covenary::FaceModuleInput,
                                     covenary::FaceModuleConfiguration> {
 public:
  explicit FacePhotoTaskMapper(ApplicantTask task) : CaptureModuleTaskMapper(std::move(task)) {}

  Input input() const override { return {}; }
  // The task's configuration has the module's keys, in either key form;
  // fails unless it is an object of the right types.
  Config configuration() const override;
  // [{"id": ...}] from a "standard" face output; any other output fails.
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
