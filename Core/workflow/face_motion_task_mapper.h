#pragma once
// Face motion tasks ("upload_face_motion", "upload_face_motion_auth",
// "upload_face_motion_liveness"): the hosted face motion module with the
// task's motion settings and any encrypted biometric tokens of its input; the
// task is completed with the identifier the module reports.

#include <optional>
#include <tuple>

#include "Core/workflow/task_mapper.h"
#include "module-contracts/face_motion_module.h"
#include "platform/coding/coding_fields.h"

namespace core {

class FaceMotionTaskMapper final
    : public CaptureModuleTaskMapper<covenary::CaptureModule::faceMotion,
                                     covenary::FaceMotionModuleInput,
                                     covenary::FaceMotionModuleConfiguration> {
 public:
  // The task's configuration as the service sends it (either key form); the
  // liveness type's raw values are compared exactly.
  struct TaskConfig {
    std::optional<bool> detectMultipleFaces;
    std::optional<covenary::FaceMotionLivenessType> livenessType;
    std::optional<bool> randomizeChallenge;
    std::optional<bool> recordAudio;
    std::optional<bool> showIntro;

    static constexpr auto codingFields() {
      using C = TaskConfig;
      return std::tuple{platform::field("detectMultipleFaces", &C::detectMultipleFaces),
                        platform::field("livenessType", &C::livenessType),
                        platform::field("randomizeChallenge", &C::randomizeChallenge),
                        platform::field("recordAudio", &C::recordAudio),
                        platform::field("showIntro", &C::showIntro)};
    }
  };

  explicit FaceMotionTaskMapper(ApplicantTask task) : CaptureModuleTaskMapper(std::move(task)) {}

  // An empty list stands for no input; anything else must be an object whose
  // tokens all have the encrypted-token type and a string value.
  Input input() const override;
  // The liveness task always asks for passive liveness.
  Config configuration() const override;
  // [{"id": ...}] from a "motion" output; any other output fails.
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
