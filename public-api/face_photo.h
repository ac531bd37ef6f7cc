#pragma once
// The step that takes a selfie.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace portica {

class FacePhoto final : public Step {
 public:
  // Every member is required when an options object is present.
  struct FacePhotoOptions {
    bool showIntro;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("showIntro", &FacePhotoOptions::showIntro)};
    }
  };
  using Options = FacePhotoOptions;

  // Hosted module "facePhoto" version "1"; the key defaults to "facePhoto".
  FacePhoto(std::optional<std::string> key, FacePhotoOptions options);

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const FacePhotoOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  static FacePhoto decode(const platform::Decoder& decoder);

 private:
  FacePhoto(Module module, std::string key, FacePhotoOptions options);

  Module module_;
  std::string key_;
  FacePhotoOptions options_;
};

}  // namespace portica
