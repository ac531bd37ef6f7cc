/*
 * Keeps an optional error identifier and an optional message, and encodes both as one record.
 */
#include "analytics-events/error_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

ErrorInfo::ErrorInfo(std::optional<std::string> runtimeErrorId, std::optional<std::string> message)
    : runtimeErrorId_(std::move(runtimeErrorId)), message_(std::move(message)) {}

void ErrorInfo::encode(platform::Encoder& encoder) const {
  // The two are independent: a message without an identifier is encoded just as readily.
  detail::encodeRecord(encoder, *this,
                       platform::field("runtimeErrorId", &ErrorInfo::runtimeErrorId_),
                       platform::field("message", &ErrorInfo::message_));
}

}  // namespace eventline
