#pragma once
// Face photo tasks ("upload_face_photo"): the hosted face photo module, told
// whether to show its introduction; the task is completed with the identifier
// the module reports.

#include <optional>
#include <tuple>

#include "Core/workflow/task_mapper.h"
#include "module-contracts/face_module.h"
#include "platform/coding/coding_fields.h"

namespace core {

class FacePhotoTaskMapper final
    : public CaptureModuleTaskMapper<covenary::CaptureModule::facePhoto, covenary::FaceModuleInput,
                                     covenary::FaceModuleConfiguration> {
 public:
  // The task's configuration as the service sends it (either key form).
  struct TaskConfig {
    std::optional<bool> showIntro;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("showIntro", &TaskConfig::showIntro)};
    }
  };

  explicit FacePhotoTaskMapper(ApplicantTask task) : CaptureModuleTaskMapper(std::move(task)) {}

  Input input() const override { return {}; }
  // Fails unless the task's configuration is an object of the right types.
  Config configuration() const override;
  // [{"id": ...}] from a "standard" face output; any other output fails.
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
