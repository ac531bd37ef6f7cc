#pragma once
// Face motion tasks ("upload_face_motion", "upload_face_motion_auth",
// "upload_face_motion_liveness"): the hosted face motion module with the
// task's motion settings and any encrypted biometric tokens of its input; the
// task is completed with the identifier the module reports.

#include "Core/workflow/task_mapper.h"
#include "module-contracts/face_motion_module.h"

namespace core {

class FaceMotionTaskMapper final
    : public CaptureModuleTaskMapper<covenary::CaptureModule::faceMotion,
                                     covenary::FaceMotionModuleInput,
                                     covenary::FaceMotionModuleConfiguration> {
 public:
  explicit FaceMotionTaskMapper(ApplicantTask task) : CaptureModuleTaskMapper(std::move(task)) {}

  // An empty list stands for no input; anything else must be an object whose
  // tokens all have the encrypted-token type and a string value.
  Input input() const override;
  // The task's configuration has the module's keys, in either key form, and
  // the liveness type's exact raw values; the liveness task always asks for
  // passive liveness.
  Config configuration() const override;
  // [{"id": ...}] from a "motion" output; any other output fails.
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
