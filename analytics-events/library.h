/*
 * Describes an SDK library as a record of its kind, version, variant and channel, and defines the
 * case lists behind its enumerations. Each list is expanded twice here: inside the class to
 * declare enumerators, and after it to attach raw strings. The distribution list is also used
 * outside this header, by ModuleInfo.
 */
#pragma once
// The SDK library that sends the analytics.

#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// The version of this event model, sent as "analyticsLibraryVersion".
inline constexpr std::string_view analyticsLibraryVersion = "0.0.148";

// The enumerator and its string are spelled separately because they can differ in more than a
// leading capital: ios is paired with "iOS".
#define EVENTLINE_LIBRARY_SDK_CASES(X) \
  X(web, "Web")                        \
  X(android, "Android")                \
  X(ios, "iOS")

#define EVENTLINE_LIBRARY_VARIANT_CASES(X) \
  X(bundled, "Bundled")                    \
  X(loader, "Loader")

// Shared with ModuleInfo::Distribution, a distinct type with the same cases.
#define EVENTLINE_DISTRIBUTION_CASES(X)               \
  X(contentDeliveryNetwork, "ContentDeliveryNetwork") \
  X(nodePackageManager, "NodePackageManager")         \
  X(maven, "Maven")                                   \
  X(cocoapods, "Cocoapods")                           \
  X(swiftPackageManager, "SwiftPackageManager")       \
  X(pubDev, "PubDev")

class Library {
 public:
  enum class Sdk { EVENTLINE_LIBRARY_SDK_CASES(PLATFORM_ENUM_CASE) };
  enum class Variant { EVENTLINE_LIBRARY_VARIANT_CASES(PLATFORM_ENUM_CASE) };
  enum class Distribution { EVENTLINE_DISTRIBUTION_CASES(PLATFORM_ENUM_CASE) };

  // The first three arguments are required; the other three accept std::nullopt.
  Library(Sdk sdk, std::string version, Variant variant, std::optional<Distribution> distribution,
          std::optional<std::string> versionPinned,
          std::optional<std::string> analyticsLibraryVersion);

  void encode(platform::Encoder& encoder) const;

 private:
  Sdk sdk_;
  std::string version_;
  Variant variant_;
  std::optional<Distribution> distribution_;
  std::optional<std::string> versionPinned_;
  std::optional<std::string> analyticsLibraryVersion_;
};

// These lines use the qualified names, so they have to follow the class that declares the
// enumerations.
PLATFORM_RAW_VALUES(Library::Sdk, EVENTLINE_LIBRARY_SDK_CASES)
PLATFORM_RAW_VALUES(Library::Variant, EVENTLINE_LIBRARY_VARIANT_CASES)
PLATFORM_RAW_VALUES(Library::Distribution, EVENTLINE_DISTRIBUTION_CASES)

}  // namespace eventline
