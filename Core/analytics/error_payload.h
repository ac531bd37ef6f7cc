/*
 * The structs nest as the JSON does: a payload holds the error information, which holds a stack
 * trace, which holds frames. Each one pairs its JSON keys with its members in codingFields, so a
 * new member also needs an entry there to be part of the encoded body. ErrorPayloadMapper fills
 * them from a log record.
 */
#pragma once
// One reported error as the error upload writes it. Only ever encoded.
//
//   {"errorId": "<UUID>",
//    "errorInformation": {"type": ..., "module": ..., "value": ...,
//                         "stackTrace": {"frames": [{"function": ..., "abs_path": ...,
//                                                    "module": ..., "lineno": ...,
//                                                    "filename": ..., "in_app": true,
//                                                    "package": ...}]}},
//    "moduleInfo": {...}, "handled": true, "handledErrorType": "GenericException",
//    "generatedAt": "<date>"}
//
// Absent optionals are left out, never written as null.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/analytics/error_source_module.h"
#include "Core/analytics/error_type_name.h"
#include "Core/analytics/handled_error_type.h"
#include "analytics-events/module_info.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/date.h"
#include "platform/coding/uuid.h"

namespace core {

// One place in the code. Only the function name is required; the other members may be absent, and
// then their keys are too.
struct StackFrame {
  std::string function;
  std::optional<std::string> absolutePath;
  // ErrorPayloadMapper sets this from the log record's first label and puts the same module's raw
  // value in packageName.
  std::optional<ErrorSourceModule> module;
  std::optional<std::uint64_t> lineNumber;
  std::optional<std::string> fileName;
  std::optional<bool> isInApp;
  // ErrorPayloadMapper leaves this, instructionAddress and symbolAddress empty, so the reports it
  // makes lack those three keys.
  std::optional<std::string> imageAddress;
  std::optional<std::string> instructionAddress;
  std::optional<std::string> packageName;
  std::optional<std::string> symbolAddress;

  // The quoted keys are the wire format and often differ from the member names: lineNumber is
  // written as "lineno", isInApp as "in_app". Renaming a member leaves the body unchanged; editing
  // a key changes it.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("function", &StackFrame::function),
                      platform::field("abs_path", &StackFrame::absolutePath),
                      platform::field("module", &StackFrame::module),
                      platform::field("lineno", &StackFrame::lineNumber),
                      platform::field("filename", &StackFrame::fileName),
                      platform::field("in_app", &StackFrame::isInApp),
                      platform::field("image_addr", &StackFrame::imageAddress),
                      platform::field("instruction_addr", &StackFrame::instructionAddress),
                      platform::field("package", &StackFrame::packageName),
                      platform::field("symbol_addr", &StackFrame::symbolAddress)};
  }
};

// Wraps the list so that the frames sit under a key of their own instead of forming a bare array.
// Reports from ErrorPayloadMapper hold exactly one frame, the place of the log call.
struct StackTrace {
  std::vector<StackFrame> frames;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("frames", &StackTrace::frames)};
  }
};

struct ErrorInformation {
  ErrorTypeName type;
  // The error's own module when the record has an error, otherwise the label's. It can therefore
  // differ from the module in the frame, which comes from the label either way.
  ErrorSourceModule module;
  // The logged message, the error's description, or both joined by a colon.
  std::string value;
  StackTrace stackTrace;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("type", &ErrorInformation::type),
                      platform::field("module", &ErrorInformation::module),
                      platform::field("value", &ErrorInformation::value),
                      platform::field("stackTrace", &ErrorInformation::stackTrace)};
  }
};

struct ErrorPayload {
  platform::UUID errorId;
  std::optional<ErrorInformation> errorInformation;
  // Carried over from the log record; DefaultLogger sets it there only when it has a module info
  // provider.
  std::optional<eventline::ModuleInfo> moduleInfo;
  bool handled = true;
  std::optional<HandledErrorType> handledErrorType;
  // When the record was logged, not when the report is sent, so waiting in the queue does not
  // shift it.
  std::optional<platform::Date> generatedAt;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("errorId", &ErrorPayload::errorId),
                      platform::field("errorInformation", &ErrorPayload::errorInformation),
                      platform::field("moduleInfo", &ErrorPayload::moduleInfo),
                      platform::field("handled", &ErrorPayload::handled),
                      platform::field("handledErrorType", &ErrorPayload::handledErrorType),
                      platform::field("generatedAt", &ErrorPayload::generatedAt)};
  }
};

}  // namespace core
