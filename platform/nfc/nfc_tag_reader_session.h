#pragma once
// NFC tag reading. This platform has no NFC reader the kit can drive, so
// reading is never available.

namespace platform {

class NFCTagReaderSession {
 public:
  static bool readingAvailable() { return false; }
};

}  // namespace platform
