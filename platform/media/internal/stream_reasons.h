#pragma once
// Why a network video could not be read, as its item's failure reason says
// it to a person. Every reason the stream gives is here.

#include <cstdint>
#include <string>

namespace platform {
class URLError;
}

namespace platform::detail::reasons {

// A stream longer than `limit` bytes.
std::string tooLarge(std::uint64_t limit);
// An answer that is not a success.
std::string status(int statusCode);
// A transfer that failed; `limit` is the session's body limit.
std::string forError(const URLError& error, std::uint64_t limit);

inline constexpr const char* kUnreadable = "Its stream could not be read";
inline constexpr const char* kConnectionLost = "The connection to its server was lost";
inline constexpr const char* kTimedOut = "Reading its stream timed out";
inline constexpr const char* kChanged = "Its video changed on its server";
inline constexpr const char* kEndContradicted = "Its server said it ends before the length it gave";
inline constexpr const char* kReadTooLarge = "Its stream needs a read larger than its window";
inline constexpr const char* kOutOfMemory = "Out of memory for its stream";
inline constexpr const char* kBadAddress = "Its address could not be read";

}  // namespace platform::detail::reasons
