#pragma once
// The application's audio session behind an interface: what the camera sets
// when it records sound, and whether other audio is playing.

#include <memory>

#include "platform/media/audio_session.h"

namespace core {

class AudioSessionConfigurable {
 public:
  virtual ~AudioSessionConfigurable() = default;
  virtual bool isOtherAudioPlaying() const = 0;
  // The three setters may throw.
  virtual void setCategory(platform::AudioSession::Category category,
                           platform::AudioSession::Mode mode,
                           platform::AudioSession::CategoryOptions options) = 0;
  virtual void setActive(bool active, platform::AudioSession::SetActiveOptions options) = 0;
  virtual void setAllowHapticsAndSystemSoundsDuringRecording(bool allow) = 0;
};

class PlatformAudioSession final : public AudioSessionConfigurable {
 public:
  explicit PlatformAudioSession(std::shared_ptr<platform::AudioSession> session)
      : session_(std::move(session)) {}

  const std::shared_ptr<platform::AudioSession>& session() const { return session_; }

  bool isOtherAudioPlaying() const override { return session_->isOtherAudioPlaying(); }
  void setCategory(platform::AudioSession::Category category, platform::AudioSession::Mode mode,
                   platform::AudioSession::CategoryOptions options) override {
    session_->setCategory(category, mode, options);
  }
  void setActive(bool active, platform::AudioSession::SetActiveOptions options) override {
    session_->setActive(active, options);
  }
  void setAllowHapticsAndSystemSoundsDuringRecording(bool allow) override {
    session_->setAllowHapticsAndSystemSoundsDuringRecording(allow);
  }

 private:
  std::shared_ptr<platform::AudioSession> session_;
};

struct AudioSessionBuilder {
  AudioSessionBuilder() = delete;
  // The process's shared audio session; every call gives the same one.
  static std::shared_ptr<AudioSessionConfigurable> audioSession();
};

}  // namespace core
