#pragma once
// The key that signs uploads: 32 bytes shared with the verification service.
// It is a setting of the deployment, never part of the binary:
//
//   KIT_UPLOAD_SIGNING_KEY       the key as standard Base64 text
//   KIT_UPLOAD_SIGNING_KEY_FILE  the path of a file holding that text; read
//                                only when the first variable is not set
//
// The setting is read when the first signature is made; once it gives
// exactly 32 bytes the key is kept for the rest of the process. Until then
// every signature fails with "Initialization failed" and the next one reads
// the setting again. The key is never logged, shown or sent.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/coding/data.h"

namespace core {

class UploadSigningKey {
 public:
  static constexpr const char* keyVariable = "KIT_UPLOAD_SIGNING_KEY";
  static constexpr const char* keyFileVariable = "KIT_UPLOAD_SIGNING_KEY_FILE";

  // Reads a setting by name; absent when it is not set.
  using SettingReader = std::function<std::optional<std::string>(const std::string& name)>;

  // Reads the process environment.
  UploadSigningKey();
  explicit UploadSigningKey(SettingReader readSetting);

  // The one key of the process, shared by every signer.
  static std::shared_ptr<UploadSigningKey> shared();

  // The 32 key bytes; fails with portica::IdvError of type networkException,
  // "Initialization failed", when the setting is missing, is not Base64 or
  // does not give exactly 32 bytes.
  platform::Data key();

 private:
  std::optional<platform::Data> readKey() const;

  SettingReader readSetting_;
  std::mutex mutex_;
  std::optional<platform::Data> key_;
};

}  // namespace core
