#pragma once
// The process's audio session: what the application means to do with sound
// (category, mode, options), whether it is active, and whether other
// programs are playing. Linux has no arbiter between programs, so the
// session mostly records the application's intent; other playback is found
// by asking the sound driver which playback streams run (see
// alsaOtherAudioPlaying).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class AudioSession {
 public:
  enum class Category { ambient, soloAmbient, playback, record, playAndRecord, multiRoute };
  enum class Mode { defaultMode, videoRecording, measurement, voiceChat, videoChat };
  // Category options, combined as bits.
  using CategoryOptions = std::uint32_t;
  static constexpr CategoryOptions mixWithOthers = 1;
  static constexpr CategoryOptions duckOthers = 2;
  static constexpr CategoryOptions allowBluetooth = 4;
  static constexpr CategoryOptions defaultToSpeaker = 8;
  // Options of setActive, combined as bits.
  using SetActiveOptions = std::uint32_t;
  static constexpr SetActiveOptions notifyOthersOnDeactivation = 1;

  // How the session learns about the system. Each may throw to fail the call
  // that uses it (activation, for instance, as a MediaError).
  struct System {
    std::function<bool()> isOtherAudioPlaying;
    std::function<void(bool active)> activate;
  };

  explicit AudioSession(System system);

  // The process's session, on the sound driver.
  static const std::shared_ptr<AudioSession>& sharedInstance();

  bool isOtherAudioPlaying() const;

  Category category() const;
  Mode mode() const;
  CategoryOptions categoryOptions() const;
  void setCategory(Category category, Mode mode, CategoryOptions options);

  bool isActive() const;
  void setActive(bool active, SetActiveOptions options = 0);

  bool allowHapticsAndSystemSoundsDuringRecording() const;
  void setAllowHapticsAndSystemSoundsDuringRecording(bool allow);

 private:
  System system_;
  mutable std::mutex mutex_;
  Category category_ = Category::soloAmbient;
  Mode mode_ = Mode::defaultMode;
  CategoryOptions options_ = 0;
  bool active_ = false;
  bool allowHaptics_ = false;
};

// Whether a playback stream of another process runs on any sound card, as
// /proc/asound reports it (false where that is not readable).
bool alsaOtherAudioPlaying();

}  // namespace platform
