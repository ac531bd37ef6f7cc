/*
 * Records from an ALSA capture device on a thread of its own. open() and prepareInput() only
 * probe: they open the device without blocking and close it again, so no handle is held between
 * calls. startStreaming() opens it afresh, configures it and starts a thread that reads buffers
 * and hands them to the sink. stopStreaming() takes the thread and the handle out of the shared
 * Impl under its mutex, joins the thread and then closes the handle. Starting and destroying both
 * go through stopStreaming() first.
 */
#include "platform/media/alsa_microphone.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/media/capture_error.h"

namespace platform {

namespace {

constexpr snd_pcm_uframes_t kBufferSamples = 1024;

std::int64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::shared_ptr<const MediaError> alsaError(int code) {
  return std::make_shared<const MediaError>("ALSAErrorDomain", code, snd_strerror(code));
}

// Mono 16-bit at 44.1 kHz, or an ALSA error code.
int configure(snd_pcm_t* pcm) {
  // The parameters live on this function's stack, so no return path has to free them.
  snd_pcm_hw_params_t* parameters = nullptr;
  snd_pcm_hw_params_alloca(&parameters);
  unsigned int rate = AlsaMicrophone::sampleRate;
  // Starts from everything the device supports; the calls below narrow that set and the last one
  // installs it. The first negative result skips the remaining steps and is what the caller gets.
  int result = snd_pcm_hw_params_any(pcm, parameters);
  if (result >= 0)
    result = snd_pcm_hw_params_set_access(pcm, parameters, SND_PCM_ACCESS_RW_INTERLEAVED);
  if (result >= 0) result = snd_pcm_hw_params_set_format(pcm, parameters, SND_PCM_FORMAT_S16);
  if (result >= 0) result = snd_pcm_hw_params_set_channels(pcm, parameters, 1);
  // The final 0 asks for exactly 44100 Hz. A nearby rate is an error, since the timestamps are
  // computed from sampleRate.
  if (result >= 0) result = snd_pcm_hw_params_set_rate(pcm, parameters, rate, 0);
  if (result >= 0) result = snd_pcm_hw_params(pcm, parameters);
  return result;
}

}  // namespace

struct AlsaMicrophone::Impl {
  std::string alsaName;
  // Guards pcm and thread, which are set and taken as a pair. alsaName is filled in before the
  // device exists and not changed afterwards.
  std::mutex mutex;
  snd_pcm_t* pcm = nullptr;
  std::jthread thread;
};

static void quiet(const char*, int, const char*, int, const char*, ...) {}

std::shared_ptr<AlsaMicrophone> AlsaMicrophone::open(const std::string& alsaName) {
  snd_pcm_t* pcm = nullptr;
  // A machine without sound cards is no error worth printing.
  snd_lib_error_set_handler(quiet);
  // Non-blocking, so a device held by another program fails at once instead of stalling the probe.
  // A busy device therefore also gives a null result here.
  const int result = snd_pcm_open(&pcm, alsaName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  snd_lib_error_set_handler(nullptr);
  if (result < 0) return nullptr;
  snd_pcm_close(pcm);
  auto description =
      Description::microphone("alsa:" + alsaName, "Microphone (" + alsaName + ")", {sampleRate, 1});
  auto impl = std::make_unique<Impl>();
  impl->alsaName = alsaName;
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<AlsaMicrophone>(
      new AlsaMicrophone(std::move(description), std::move(impl)));
}

AlsaMicrophone::AlsaMicrophone(Description description, std::unique_ptr<Impl> impl)
    : CaptureDevice(std::move(description)), impl_(std::move(impl)) {}

AlsaMicrophone::~AlsaMicrophone() {
  // The capture thread uses a plain this pointer, so it has to end before the members go.
  stopStreaming();
}

void AlsaMicrophone::prepareInput() {
  snd_pcm_t* pcm = nullptr;
  const int result =
      snd_pcm_open(&pcm, impl_->alsaName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  if (result == -EBUSY) return;  // taken for now; starting will report it
  if (result < 0) {
    throw CaptureError::make(CaptureError::inputRefused,
                             "Cannot open the microphone " + description(), alsaError(result));
  }
  snd_pcm_close(pcm);
}

void AlsaMicrophone::startStreaming(std::shared_ptr<CaptureStreamSink> sink) {
  // A restart must release the earlier stream first: overwriting impl_->pcm below would lose the
  // old handle.
  stopStreaming();
  snd_pcm_t* pcm = nullptr;
  // Mode 0 opens the stream for blocking reads, which pace the capture loop.
  int result = snd_pcm_open(&pcm, impl_->alsaName.c_str(), SND_PCM_STREAM_CAPTURE, 0);
  // A busy device is reported to the sink, not thrown: the call returns normally with no thread
  // running.
  if (result == -EBUSY) {
    sink->deviceWasInterrupted(*this,
                               CaptureSessionInterruptionReason::audioDeviceInUseByAnotherClient);
    return;
  }
  if (result >= 0) result = configure(pcm);
  if (result >= 0) result = snd_pcm_prepare(pcm);
  if (result >= 0) result = snd_pcm_start(pcm);
  if (result < 0) {
    // A failure after the open leaves a handle that nothing else owns yet.
    if (pcm) snd_pcm_close(pcm);
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             "Cannot record from the microphone " + description(),
                             alsaError(result));
  }
  std::lock_guard lock(impl_->mutex);
  impl_->pcm = pcm;
  // The thread works on its own copies of pcm and sink and does not take the mutex, so
  // stopStreaming() can join it without a deadlock.
  impl_->thread = std::jthread([this, pcm, sink](std::stop_token stop) {
    std::vector<std::int16_t> samples(kBufferSamples);
    while (!stop.stop_requested()) {
      // Blocks for at most one buffer's worth (23 ms).
      const auto read = snd_pcm_readi(pcm, samples.data(), kBufferSamples);
      if (read == -EPIPE) {  // an overrun: start again
        // Preparing leaves the stream ready and the next read starts it. The lost samples show up
        // as a gap in the timestamps, because these come from the clock.
        snd_pcm_prepare(pcm);
        continue;
      }
      // The device is gone. The thread ends here, but its handle stays in Impl until
      // stopStreaming() closes it.
      if (read == -ENODEV) {
        setConnected(false);
        return;
      }
      if (read <= 0) continue;
      const auto count = static_cast<std::int64_t>(read);
      // The clock is read after the buffer has filled, so its duration is subtracted to get the
      // time of the first sample: 1024 samples take 1024 * 1000000000 / 44100 = 23219954 ns.
      // Multiplying before dividing keeps the precision.
      const std::int64_t start =
          monotonicNanoseconds() - count * 1'000'000'000 / AlsaMicrophone::sampleRate;
      sink->deviceDidOutput(
          *this,
          SampleBuffer::audio({AlsaMicrophone::sampleRate, 1},
                              std::vector<std::int16_t>(samples.begin(), samples.begin() + count),
                              MediaTime::make(start, 1'000'000'000)));
    }
  });
}

void AlsaMicrophone::stopStreaming() {
  std::jthread thread;
  snd_pcm_t* pcm = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    thread = std::move(impl_->thread);
    pcm = std::exchange(impl_->pcm, nullptr);
  }
  // The join comes before the close because the thread may still be inside snd_pcm_readi on this
  // handle. It runs outside the lock, on the local copy.
  if (thread.joinable()) {
    thread.request_stop();
    thread.join();
  }
  if (pcm) {
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
  }
}

}  // namespace platform
