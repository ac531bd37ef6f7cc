/*
 * Carries details of the host application, each of which may be absent, from the constructor to
 * encode.
 */
#pragma once
// The host application.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class AppInfo {
 public:
  AppInfo(std::optional<std::string> referrer, std::optional<std::string> applicationId,
          std::optional<std::string> applicationVersion, std::optional<std::string> minOsVersion,
          std::optional<std::string> targetOsVersion);

  void encode(platform::Encoder& encoder) const;

 private:
  // An empty optional means no value was given, which differs from an empty string; the
  // constructor keeps either as it is.
  std::optional<std::string> referrer_;
  std::optional<std::string> applicationId_;
  std::optional<std::string> applicationVersion_;
  std::optional<std::string> minOsVersion_;
  std::optional<std::string> targetOsVersion_;
};

}  // namespace eventline
