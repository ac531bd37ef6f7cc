#pragma once
// A folder that only this process's user can reach: owned by the effective
// user, with no permission for group or others, and no link. Its files are
// reached through the opened folder, never through its path again, so that
// whatever becomes of the path later (a parent folder that another user owns
// lets them rename what is in it) changes nothing that is read or written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/coding/data.h"

namespace platform {

class PrivateDirectory {
 public:
  // The folder at `path`; when `create` and it is missing, it is made first
  // (mode 0700; missing parents as usual). A folder of this user that others
  // may only read or enter (what a umask of 022 makes) is made private
  // through the opened descriptor and checked again. Nothing when it cannot
  // be opened or is not private as above: a folder someone else made or may
  // write to is not used, nor a link or something else at its place, and
  // `refusal`, when given, is set to why (no path in it). It stays empty
  // only when nothing is at `path` and `create` is false.
  static std::optional<PrivateDirectory> open(const std::filesystem::path& path, bool create,
                                              std::string* refusal = nullptr);

  // As `open`, but the folder stays open for the process: later calls for
  // the same path take it again while the path still leads to it and it is
  // still private (one status of each), and open it anew otherwise. Saves
  // the checks and a descriptor per call for a folder used again and again.
  static std::optional<PrivateDirectory> openKept(const std::filesystem::path& path, bool create,
                                                  std::string* refusal = nullptr);

  // The whole of the regular file `name` in the folder when it holds at most
  // `maximumSize` bytes, belongs to the effective user and no one else may
  // write to it. Nothing for a missing or larger file, a file of another
  // user or one its group or others may write to, a link, a FIFO, a device
  // or a folder; opening never blocks.
  std::optional<Data> contents(const std::string& name, std::size_t maximumSize) const;

  // Replaces the file `name` with `bytes` through a temporary file renamed
  // over it, so that no reader sees part of it. Nothing on success, else why
  // it failed; no temporary file stays behind.
  std::optional<std::string> write(const std::string& name,
                                   std::span<const std::uint8_t> bytes) const;

  // The path the folder was opened at.
  const std::filesystem::path& path() const { return path_; }

 private:
  class Descriptor;
  PrivateDirectory(std::filesystem::path path, std::shared_ptr<const Descriptor> descriptor)
      : path_(std::move(path)), descriptor_(std::move(descriptor)) {}

  std::filesystem::path path_;
  std::shared_ptr<const Descriptor> descriptor_;
};

}  // namespace platform
