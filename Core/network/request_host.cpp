#include "Core/network/request_host.h"

namespace core {

namespace {

// The regional API hosts of the verification service. The API client always
// takes its host from the SDK token; these are the fixed alternatives.
constexpr const char* kEUBaseURL = "https://api.eu.pralix.com";
constexpr const char* kUSBaseURL = "https://api.us.pralix.com";
constexpr const char* kCABaseURL = "https://api.ca.pralix.com";

}  // namespace

std::string RequestHost::baseURL() const {
  if (const auto* custom = std::get_if<Custom>(&value)) return custom->value;
  if (std::holds_alternative<PralixUS>(value)) return kUSBaseURL;
  if (std::holds_alternative<PralixCA>(value)) return kCABaseURL;
  return kEUBaseURL;
}

}  // namespace core
