// Mp4Recorder's side in platform_media: it loads the encoding library once,
// from the folder this library was loaded from (beside it in the build tree
// and when installed), and hands every call to the encoder it makes.

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/internal/mp4_encoding.h"
#include "platform/media/media_error.h"
#include "platform/media/mp4_recorder.h"

namespace platform {
namespace {

struct EncodingLibrary {
  MakeMp4Encoder make = nullptr;
  std::string failure;  // why it could not be loaded
};

EncodingLibrary loadEncodingLibrary() {
  static const char anchor = 0;
  Dl_info self{};
  std::filesystem::path folder;
  if (::dladdr(&anchor, &self) != 0 && self.dli_fname) {
    folder = std::filesystem::path(self.dli_fname).parent_path();
  }
  const std::string path = (folder / KIT_MP4_ENCODING_LIBRARY).string();
  // Never closed: encoders made by it may live until the process ends.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return {nullptr, ::dlerror()};
  auto make = reinterpret_cast<MakeMp4Encoder>(::dlsym(library, mp4EncoderEntryPoint));
  if (!make) return {nullptr, path + " has no " + mp4EncoderEntryPoint};
  return {make, {}};
}

std::unique_ptr<Mp4Recorder::Encoder> makeEncoder(const Mp4Recorder::Configuration& configuration) {
  static const EncodingLibrary library = loadEncodingLibrary();
  if (!library.make) {
    MediaError::Details details;
    details.failureReason = library.failure;
    throw MediaError(MediaError::assetWriterDomain, MediaError::cannotSetUpEncoder,
                     "The encoding library could not be loaded", std::move(details));
  }
  return std::unique_ptr<Mp4Recorder::Encoder>(library.make(configuration));
}

}  // namespace

Mp4Recorder::Mp4Recorder(const Configuration& configuration) : impl_(makeEncoder(configuration)) {}

Mp4Recorder::~Mp4Recorder() = default;

void Mp4Recorder::appendVideo(const PixelBuffer& image, std::int64_t microseconds) {
  impl_->appendVideo(image, microseconds);
}

void Mp4Recorder::appendAudio(const AudioFormat& format, std::span<const std::int16_t> samples,
                              std::int64_t microseconds) {
  impl_->appendAudio(format, samples, microseconds);
}

void Mp4Recorder::finish() {
  impl_->finish();
}

}  // namespace platform
