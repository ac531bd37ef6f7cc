/*
 * Wraps the platform's shared session on the first call; the holder is never deleted, so it
 * outlives static destruction.
 */
#include "Core/camera/audio_session_configurable.h"

namespace core {

std::shared_ptr<AudioSessionConfigurable> AudioSessionBuilder::audioSession() {
  static const auto* shared = new std::shared_ptr<AudioSessionConfigurable>(
      std::make_shared<PlatformAudioSession>(platform::AudioSession::sharedInstance()));
  return *shared;
}

}  // namespace core
