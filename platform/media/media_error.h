#pragma once
// Errors of the media layer as error objects: a domain, a code and user
// information, with the error that caused them when there was one. The
// asset writer reports its failures this way; an underlying error names the
// system call or the codec library that failed.

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MediaError : public std::exception {
 public:
  // The asset writer's own failures.
  static constexpr const char* assetWriterDomain = "AssetWriterErrorDomain";
  enum AssetWriterCode : std::int64_t {
    fileAlreadyExists = 1,
    cannotCreateFile = 2,
    cannotSetUpEncoder = 3,
    encodingFailed = 4,
    writingFailed = 5,
  };
  // Causes: a system call's error number, or the codec library's error code.
  static constexpr const char* posixDomain = "POSIXErrorDomain";
  static constexpr const char* codecDomain = "CodecErrorDomain";

  struct Details {
    std::optional<std::string> failureReason;
    std::shared_ptr<const MediaError> underlyingError;
    std::optional<std::string> recoverySuggestion;
    std::optional<std::vector<std::string>> recoveryOptions;
  };

  MediaError(std::string domain, std::int64_t code, std::string description,
             Details details = Details());

  // errno's text, as the underlying error of a failed system call.
  static std::shared_ptr<const MediaError> posix(int number);
  // The codec library's text for its (negative) error code.
  static std::shared_ptr<const MediaError> codec(int code);

  const std::string& domain() const { return domain_; }
  std::int64_t code() const { return code_; }
  const std::string& localizedDescription() const { return description_; }
  const std::optional<std::string>& localizedFailureReason() const {
    return details_.failureReason;
  }
  const std::optional<std::string>& localizedRecoverySuggestion() const {
    return details_.recoverySuggestion;
  }
  const std::optional<std::vector<std::string>>& localizedRecoveryOptions() const {
    return details_.recoveryOptions;
  }
  const std::shared_ptr<const MediaError>& underlyingError() const {
    return details_.underlyingError;
  }
  // The user information as text entries: "description", and the failure
  // reason, recovery suggestion and underlying error when present (the
  // underlying error as "<domain> <code>").
  std::map<std::string, std::string> userInfo() const;

  const char* what() const noexcept override { return description_.c_str(); }

 private:
  std::string domain_;
  std::int64_t code_;
  std::string description_;
  Details details_;
};

}  // namespace platform
