/*
 * Keeps the audio category, mode, options and active flag as plain values under a mutex; setting
 * them does not itself configure a device. What touches the system goes through two replaceable
 * functions in System, either of which may be empty. The shared instance uses the probe at the
 * end, which reads ALSA's status files under /proc to find playback by other processes, and has no
 * activation function.
 */
#include "platform/media/audio_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace platform {

AudioSession::AudioSession(System system) : system_(std::move(system)) {}

const std::shared_ptr<AudioSession>& AudioSession::sharedInstance() {
  // Allocated once and never deleted, so it can still be used while other static objects are
  // destroyed at exit. The static makes the first call thread-safe.
  static const auto* session = new std::shared_ptr<AudioSession>(
      std::make_shared<AudioSession>(System{alsaOtherAudioPlaying, nullptr}));
  return *session;
}

bool AudioSession::isOtherAudioPlaying() const {
  // Without a probe the answer is false.
  return system_.isOtherAudioPlaying && system_.isOtherAudioPlaying();
}

AudioSession::Category AudioSession::category() const {
  std::lock_guard lock(mutex_);
  return category_;
}

AudioSession::Mode AudioSession::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

AudioSession::CategoryOptions AudioSession::categoryOptions() const {
  std::lock_guard lock(mutex_);
  return options_;
}

void AudioSession::setCategory(Category category, Mode mode, CategoryOptions options) {
  std::lock_guard lock(mutex_);
  category_ = category;
  mode_ = mode;
  options_ = options;
}

bool AudioSession::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void AudioSession::setActive(bool active, SetActiveOptions) {
  // Nobody to notify on Linux: other programs are not paused for us.
  if (system_.activate) system_.activate(active);
  // Locked only after the activation function has run, so that function may query the session; it
  // still sees the old value. If it throws, active_ stays unchanged.
  std::lock_guard lock(mutex_);
  active_ = active;
}

bool AudioSession::allowHapticsAndSystemSoundsDuringRecording() const {
  std::lock_guard lock(mutex_);
  return allowHaptics_;
}

void AudioSession::setAllowHapticsAndSystemSoundsDuringRecording(bool allow) {
  std::lock_guard lock(mutex_);
  allowHaptics_ = allow;
}

bool alsaOtherAudioPlaying() {
  // /proc/asound/card<N>/pcm<M>p/sub<K>/status: "state: RUNNING" and the
  // owner's "owner_pid   : <pid>" for each open playback stream.
  namespace fs = std::filesystem;
  // The iterators report through this instead of throwing. Without /proc/asound the loop has no
  // entries and the result is false.
  std::error_code error;
  const auto self = std::to_string(getpid());
  for (const auto& card : fs::directory_iterator("/proc/asound", error)) {
    // Tests for a prefix. The plain file "cards" passes too, but iterating it as a directory just
    // sets the error and yields nothing.
    if (card.path().filename().string().rfind("card", 0) != 0) continue;
    for (const auto& pcm : fs::directory_iterator(card.path(), error)) {
      const auto name = pcm.path().filename().string();
      // Keeps playback streams: pcm0p is read, the capture stream pcm0c is skipped.
      if (name.rfind("pcm", 0) != 0 || name.back() != 'p') continue;
      for (const auto& sub : fs::directory_iterator(pcm.path(), error)) {
        // A status file that cannot be opened gives no lines, so the stream counts as not running.
        std::ifstream status(sub.path() / "status");
        bool running = false;
        std::string owner;
        for (std::string line; std::getline(status, line);) {
          if (line.rfind("state:", 0) == 0) running = line.find("RUNNING") != std::string::npos;
          if (line.rfind("owner_pid", 0) == 0) owner = line.substr(line.find(':') + 1);
        }
        // Strips the padding so the text compares equal to the process id: " 1234" becomes "1234".
        owner.erase(0, owner.find_first_not_of(' '));
        // This process's own playback does not count. A single running stream of another owner
        // settles the answer.
        if (running && owner != self) return true;
      }
    }
  }
  return false;
}

}  // namespace platform
