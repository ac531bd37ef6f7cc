#pragma once

namespace platform {

// What a capture device records and an output takes.
enum class CaptureMediaType { video, audio };

}  // namespace platform
