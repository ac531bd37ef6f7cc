#pragma once
// The step that takes a face video.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace portica {

class FaceVideo final : public Step {
 public:
  // Every member is required when an options object is present.
  struct FaceVideoOptions {
    bool showIntro;
    bool recordAudio;
    bool showConfirmation;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("showIntro", &FaceVideoOptions::showIntro),
                        platform::field("recordAudio", &FaceVideoOptions::recordAudio),
                        platform::field("showConfirmation", &FaceVideoOptions::showConfirmation)};
    }
  };
  using Options = FaceVideoOptions;

  // Hosted module "faceVideo" version "1"; the key defaults to "faceVideo".
  FaceVideo(std::optional<std::string> key, FaceVideoOptions options);

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const FaceVideoOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  static FaceVideo decode(const platform::Decoder& decoder);

 private:
  FaceVideo(Module module, std::string key, FaceVideoOptions options);

  Module module_;
  std::string key_;
  FaceVideoOptions options_;
};

}  // namespace portica
