/*
 * Describes a finding by source, level and type, each of them optional. The case lists are the
 * single place where enumerators and their raw strings are paired: the class expands them into
 * nested enums, and the macros after it attach the strings. Findings can be compared and hashed,
 * so they can serve as keys of unordered containers, and encode writes them out.
 */
#pragma once
// One finding of a capture: where it came from, how bad it is and what it is.

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Renaming a case changes C++ code alone, while the quoted string is its raw value and reaches
// whatever reads the encoded data.
#define EVENTLINE_FEEDBACK_SOURCE_CASES(X) \
  X(device, "Device")                      \
  X(remote, "Remote")

// A line comment inside such a list would swallow the entries below it, because the backslashes
// join the lines before comments are removed.
#define EVENTLINE_FEEDBACK_LEVEL_CASES(X) \
  X(warning, "Warning")                   \
  X(error, "Error")

// The capture warnings, in their relative order, and the findings only a
// check of the document itself raises.
#define EVENTLINE_FEEDBACK_MODEL_TYPE_CASES(X) \
  X(cameraInactive, "CameraInactive")          \
  X(cameraNotWorking, "CameraNotWorking")      \
  X(barcode, "Barcode")                        \
  X(cutoff, "Cutoff")                          \
  X(blur, "Blur")                              \
  X(glare, "Glare")                            \
  X(noFace, "NoFace")                          \
  X(noMrz, "NoMrz")                            \
  X(multipleFaces, "MultipleFaces")            \
  X(noBarcode, "NoBarcode")                    \
  X(noDocument, "NoDocument")                  \
  X(invalidSize, "InvalidSize")                \
  X(invalidType, "InvalidType")                \
  X(unsupportedFile, "UnsupportedFile")        \
  X(requestError, "RequestError")              \
  X(videoTimeout, "VideoTimeout")              \
  X(videoError, "VideoError")                  \
  X(documentCopy, "DocumentCopy")              \
  X(lowResolution, "LowResolution")            \
  X(smallDocument, "SmallDocument")            \
  X(tooManyPages, "TooManyPages")              \
  X(invalidImageSize, "InvalidImageSize")      \
  X(expired, "Expired")                        \
  X(covered, "Covered")                        \
  X(damaged, "Damaged")                        \
  X(lowLight, "LowLight")

class CaptureFeedback {
 public:
  enum class Source { EVENTLINE_FEEDBACK_SOURCE_CASES(PLATFORM_ENUM_CASE) };
  enum class Level { EVENTLINE_FEEDBACK_LEVEL_CASES(PLATFORM_ENUM_CASE) };
  // Positions differ from CaptureInfo::CaptureWarnings: multipleFaces is eighth there and ninth
  // here, as noMrz comes before it. Match the two enums by case or raw value, not by a numeric
  // cast.
  enum class ModelType { EVENTLINE_FEEDBACK_MODEL_TYPE_CASES(PLATFORM_ENUM_CASE) };

  CaptureFeedback(std::optional<Source> source, std::optional<Level> level,
                  std::optional<ModelType> type);

  void encode(platform::Encoder& encoder) const;

  // An absent field equals only an absent one.
  bool operator==(const CaptureFeedback&) const = default;

 private:
  // The hash reads the private fields directly, as the class has no getters.
  friend struct std::hash<CaptureFeedback>;

  std::optional<Source> source_;
  std::optional<Level> level_;
  std::optional<ModelType> type_;
};

// These name the enums from outside the class, which works because the enums are public. The list
// is passed by its bare name, so the receiving macro does the expanding.
PLATFORM_RAW_VALUES(CaptureFeedback::Source, EVENTLINE_FEEDBACK_SOURCE_CASES)
PLATFORM_RAW_VALUES(CaptureFeedback::Level, EVENTLINE_FEEDBACK_LEVEL_CASES)
PLATFORM_RAW_VALUES(CaptureFeedback::ModelType, EVENTLINE_FEEDBACK_MODEL_TYPE_CASES)

}  // namespace eventline

// Covers the three fields, absence included.
template <>
struct std::hash<eventline::CaptureFeedback> {
  // Must be declared before anything instantiates the hash, such as an unordered_set of findings.
  // Equal findings must hash alike, so use no state here that operator== ignores.
  std::size_t operator()(const eventline::CaptureFeedback& feedback) const noexcept;
};
