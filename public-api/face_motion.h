#pragma once
// The step that takes a face-motion liveness capture.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace portica {

class FaceMotion final : public Step {
 public:
  // Every member is required when an options object is present.
  struct FaceMotionOptions {
    bool showIntro;
    bool recordAudio;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("showIntro", &FaceMotionOptions::showIntro),
                        platform::field("recordAudio", &FaceMotionOptions::recordAudio)};
    }
  };
  using Options = FaceMotionOptions;

  // Hosted module "faceMotion" version "1"; the key defaults to "faceMotion".
  FaceMotion(std::optional<std::string> key, FaceMotionOptions options);

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const FaceMotionOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  static FaceMotion decode(const platform::Decoder& decoder);

 private:
  FaceMotion(Module module, std::string key, FaceMotionOptions options);

  Module module_;
  std::string key_;
  FaceMotionOptions options_;
};

}  // namespace portica
