/*
 * Builds an error report from a log record without changing the record. The module of the record's
 * label is worked out once and serves both the single stack frame and, when there is no error, the
 * report itself. Whether the record carries an error decides the type, module and value together,
 * while the level alone decides whether it counts as handled.
 */
#include "Core/analytics/error_payload_mapper.h"

#include "Core/foundation/error_description.h"

namespace core {

namespace {

// Only the first label counts; a record without labels is attributed to the unknown module.
ErrorSourceModule labelModule(const PrintableLog& log) {
  return log.labels.empty() ? ErrorSourceModule::unknown() : ErrorSourceModule(log.labels.front());
}

// "/a/b/File.cpp" gives "File.cpp"; a path without a slash is returned whole.
std::string lastPathComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The message "Upload failed" with an error described as "timeout" gives "Upload failed: timeout".
// An empty message leaves the description alone, without a leading colon.
std::string reportedValue(const PrintableLog& log) {
  if (!log.error) return log.log;
  const std::string description = errorDescription(log.error);
  return log.log.empty() ? description : log.log + ": " + description;
}

}  // namespace

ErrorPayloadMapper::ErrorPayloadMapper(std::shared_ptr<const UUIDProviding> uuidProvider)
    : uuidProvider_(std::move(uuidProvider)) {}

ErrorPayload ErrorPayloadMapper::map(const PrintableLog& log) const {
  const ErrorSourceModule module = labelModule(log);
  // The frame describes where the logger was called, taken from the record's place, not where the
  // error was thrown.
  StackFrame frame{
      .function = log.place.function,
      .absolutePath = log.place.file,
      .module = module,
      .lineNumber = log.place.line,
      .fileName = lastPathComponent(log.place.file),
      .isInApp = true,
      .imageAddress = std::nullopt,
      .instructionAddress = std::nullopt,
      .packageName = module.rawValue,
      .symbolAddress = std::nullopt,
  };
  // The type and module must follow the same test of log.error, or a report could name an error's
  // type beside the module of the label.
  ErrorInformation information{
      .type = log.error ? ErrorTypeName(log.error) : ErrorTypeName::loggedMessage(),
      .module = log.error ? ErrorSourceModule(log.error) : module,
      .value = reportedValue(log),
      .stackTrace = StackTrace{{std::move(frame)}},
  };
  return ErrorPayload{
      .errorId = uuidProvider_->uuid(),
      .errorInformation = std::move(information),
      .moduleInfo = log.moduleInfo,
      .handled = log.level != PrintableLog::Level::fatal,
      .handledErrorType = HandledErrorType::from(log.error),
      .generatedAt = log.generatedAt,
  };
}

}  // namespace core
