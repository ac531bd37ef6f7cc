#pragma once
// Writes an MP4 file from the samples of its inputs. The life of a writer:
// add inputs, startWriting() (creates the file, opens the encoders),
// startSession(at:) with the time that becomes the file's start, append
// samples through the inputs, then finishWriting() or cancelWriting().
//
// Encoding runs on a thread of the writer's own, fed by the inputs' bounded
// queue. A failure of the file or an encoder makes the status failed, with
// the error kept; samples that cannot be written (see AssetWriterInput::
// append) are refused one by one and never fail the file.
//
// An existing file at the output location is refused, never overwritten:
// at creation and again, race-free, when the file is created.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/media/asset_writer_input.h"
#include "platform/media/asset_writer_state.h"
#include "platform/media/media_error.h"
#include "platform/media/sample_buffer.h"

namespace platform {

enum class AssetFileType { mpeg4 };

class AssetWriter {
 public:
  // Throws MediaError fileAlreadyExists when something is at the location.
  AssetWriter(std::filesystem::path outputURL, AssetFileType fileType);
  // A writer still writing is cancelled; one finishing is waited for.
  ~AssetWriter();
  AssetWriter(const AssetWriter&) = delete;
  AssetWriter& operator=(const AssetWriter&) = delete;

  const std::filesystem::path& outputURL() const { return outputURL_; }
  AssetWriterStatus status() const;
  // Set when the status is failed.
  std::shared_ptr<const MediaError> error() const;

  // Before writing starts, one input of each media type, not held by a
  // writer that is still writing.
  bool canAdd(const AssetWriterInput& input) const;
  // Adding an input canAdd refuses is a programming error.
  void add(const std::shared_ptr<AssetWriterInput>& input);

  // False, with the status failed and the error set, when the file or an
  // encoder cannot be set up.
  bool startWriting();
  // The source time that becomes the start of the file; only the first call
  // while writing counts.
  void startSession(MediaTime sourceTime);
  // Writes what is queued, drains the encoders and closes the file, then
  // calls the handler on the encoder thread (at once, on the caller's
  // thread, when the writer is not writing).
  void finishWriting(std::function<void()> completionHandler);
  // Stops at once: queued samples are dropped, the encoders and the file
  // are closed before this returns. The file stays where it is.
  void cancelWriting();

 private:
  std::filesystem::path outputURL_;
  std::shared_ptr<AssetWriterState> state_;
};

}  // namespace platform
