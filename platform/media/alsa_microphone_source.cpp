/*
 * Opens the default microphone on first request and returns that same object from then on; a
 * failed open gives an empty list and is tried again on the next call.
 */
#include "platform/media/alsa_microphone_source.h"

namespace platform {

std::vector<std::shared_ptr<CaptureDevice>> AlsaMicrophoneSource::devices() {
  std::lock_guard lock(mutex_);
  if (!microphone_) microphone_ = AlsaMicrophone::open();
  if (!microphone_) return {};
  return {microphone_};
}

}  // namespace platform
