/*
 * Gives the three kinds of face capture their result types, each a kind text with a UUID. One
 * template holds the fields and the coding, and a concrete class adds only the kind text that its
 * public constructor passes up. Decoding builds the concrete class from the id and then puts the
 * text that was read in place of the constructor's.
 */
#pragma once
// The three face results share one shape: {"type": <kind>, "id": <UUID>}.
// Decoding keeps the "type" text as read.

#include <string>
#include <utility>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/uuid.h"
#include "public-api/biometrics_result.h"
#include "public-api/capture_result.h"

namespace portica {

namespace detail {

void encodeFaceCaptureResult(platform::Encoder& encoder, const std::string& type,
                             const platform::UUID& id);
std::pair<std::string, platform::UUID> decodeFaceCaptureResult(const platform::Decoder& decoder);

// Self is the deriving class, which lets decode return it by value; it must be constructible from
// a UUID alone.
template <class Self>
class FaceCaptureResultOf : public CaptureResult, public BiometricsResult {
 public:
  const std::string& type() const override { return type_; }
  const platform::UUID& id() const override { return id_; }

  void encode(platform::Encoder& encoder) const override {
    encodeFaceCaptureResult(encoder, type_, id_);
  }
  static Self decode(const platform::Decoder& decoder) {
    auto [type, id] = decodeFaceCaptureResult(decoder);
    Self result(id);
    // No comparison with the class's own kind is made: a FacePhotoCaptureResult read from "type":
    // "other" reports "other" and encodes it again.
    result.type_ = std::move(type);
    return result;
  }

 protected:
  FaceCaptureResultOf(std::string type, platform::UUID id) : type_(std::move(type)), id_(id) {}

 private:
  std::string type_;
  platform::UUID id_;
};

}  // namespace detail

class FacePhotoCaptureResult final : public detail::FaceCaptureResultOf<FacePhotoCaptureResult> {
 public:
  explicit FacePhotoCaptureResult(platform::UUID id) : FaceCaptureResultOf("facePhoto", id) {}
};

class FaceVideoCaptureResult final : public detail::FaceCaptureResultOf<FaceVideoCaptureResult> {
 public:
  explicit FaceVideoCaptureResult(platform::UUID id) : FaceCaptureResultOf("faceVideo", id) {}
};

class FaceMotionCaptureResult final : public detail::FaceCaptureResultOf<FaceMotionCaptureResult> {
 public:
  explicit FaceMotionCaptureResult(platform::UUID id) : FaceCaptureResultOf("faceMotion", id) {}
};

}  // namespace portica
