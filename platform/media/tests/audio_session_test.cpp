/*
 * Exercises an audio session through two hooks passed in at construction: one answers whether
 * other audio is playing, the other is told of activation changes. The tests change what the hooks
 * do and then read the session back, so no sound hardware is needed. The shared instance is
 * checked apart, as one object per process.
 */
#include "platform/media/audio_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

TEST(AudioSessionTest, KeepsTheIntentAndAsksTheSystemAboutOtherAudio) {
  bool otherPlaying = false;
  std::vector<bool> activations;
  AudioSession session(
      {[&] { return otherPlaying; }, [&](bool active) { activations.push_back(active); }});
  EXPECT_FALSE(session.isOtherAudioPlaying());
  otherPlaying = true;
  EXPECT_TRUE(session.isOtherAudioPlaying());

  session.setCategory(AudioSession::Category::playAndRecord, AudioSession::Mode::videoRecording,
                      AudioSession::defaultToSpeaker);
  EXPECT_EQ(session.category(), AudioSession::Category::playAndRecord);
  EXPECT_EQ(session.mode(), AudioSession::Mode::videoRecording);
  EXPECT_EQ(session.categoryOptions(), AudioSession::defaultToSpeaker);
  session.setActive(true);
  // The hook receives only the flag, so the notify option leaves no trace in the recorded list.
  session.setActive(false, AudioSession::notifyOthersOnDeactivation);
  EXPECT_EQ(activations, (std::vector<bool>{true, false}));
  session.setAllowHapticsAndSystemSoundsDuringRecording(true);
  EXPECT_TRUE(session.allowHapticsAndSystemSoundsDuringRecording());
}

TEST(AudioSessionTest, AFailedActivationLeavesTheSessionAsItWas) {
  // The null query reads as no other audio, and the throwing hook stands for an activation that
  // the system rejects.
  AudioSession session({nullptr, [](bool) { throw std::runtime_error("no sound card"); }});
  EXPECT_FALSE(session.isOtherAudioPlaying());
  EXPECT_THROW(session.setActive(true), std::runtime_error);
  EXPECT_FALSE(session.isActive());
}

TEST(AudioSessionTest, TheSharedSessionIsOneForTheProcess) {
  EXPECT_EQ(AudioSession::sharedInstance(), AudioSession::sharedInstance());
  // Our own playback never counts as other audio.
  EXPECT_FALSE(AudioSession::sharedInstance()->isOtherAudioPlaying());
}

}  // namespace
}  // namespace platform
