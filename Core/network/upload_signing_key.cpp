/*
 * Looks up a Base64 key through an injected setting reader, decodes it and caches the first valid
 * result under a mutex.
 */
#include "Core/network/upload_signing_key.h"

#include <fstream>
#include <sstream>

#include "platform/coding/uuid.h"
#include "platform/environment/process_info.h"
#include "public-api/idv_error.h"

namespace core {

namespace {

// Drops surrounding blanks and line ends, since a key file often ends in a newline: " abc=\n"
// becomes "abc=". Text made only of such characters gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

UploadSigningKey::UploadSigningKey()
    : UploadSigningKey(
          [](const std::string& name) { return platform::ProcessInfo::environmentValue(name); }) {}

UploadSigningKey::UploadSigningKey(SettingReader readSetting)
    : readSetting_(std::move(readSetting)) {}

std::shared_ptr<UploadSigningKey> UploadSigningKey::shared() {
  static const auto shared = std::make_shared<UploadSigningKey>();
  return shared;
}

platform::Data UploadSigningKey::key() {
  // Held during the read as well, so callers arriving together wait for the first one and then
  // find its key.
  std::lock_guard lock(mutex_);
  if (!key_) key_ = readKey();
  if (!key_) {
    throw portica::IdvError(portica::IdvErrorType::networkException, "Initialization failed",
                            platform::UUID());
  }
  return *key_;
}

std::optional<platform::Data> UploadSigningKey::readKey() const {
  // Only an absent variable leads to the file; a present but unusable one fails below without
  // trying it.
  std::optional<std::string> text = readSetting_(keyVariable);
  if (!text) {
    const auto path = readSetting_(keyFileVariable);
    if (!path || path->empty()) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
  }
  auto bytes = platform::Data::fromBase64(trimmed(*text));
  // A valid key is 44 characters of padded Base64, which decode to 32 bytes.
  if (!bytes || bytes->size() != 32) return std::nullopt;
  return bytes;
}

}  // namespace core
