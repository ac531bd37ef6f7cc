#pragma once
// Names of header fields, and the header dictionaries of the networking
// layer. `contentType` and `custom("Content-Type")` are different keys even
// though both name the same HTTP field: the first replaces the base value,
// the second adds a value beside it.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

namespace core {

struct RequestHeader {
  struct Custom {
    std::string value;
    bool operator==(const Custom&) const = default;
  };
  struct ContentType {
    bool operator==(const ContentType&) const = default;
  };
  struct Accept {
    bool operator==(const Accept&) const = default;
  };

  std::variant<Custom, ContentType, Accept> value;

  static RequestHeader custom(std::string value) { return {Custom{std::move(value)}}; }
  static RequestHeader contentType() { return {ContentType{}}; }
  static RequestHeader accept() { return {Accept{}}; }
  // Names the workflow task a document-completion or upload request belongs to.
  static RequestHeader workflowTaskId() { return custom("X-PRALIX-WORKFLOW-TASK-ID"); }

  bool isCustom() const { return std::holds_alternative<Custom>(value); }
  // The HTTP field name; lives as long as the header.
  const std::string& fieldName() const;

  bool operator==(const RequestHeader&) const = default;
};

}  // namespace core

template <>
struct std::hash<core::RequestHeader> {
  std::size_t operator()(const core::RequestHeader& header) const noexcept;
};

namespace core {

using RequestHeaders = std::unordered_map<RequestHeader, std::string>;

}  // namespace core
