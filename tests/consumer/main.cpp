// Uses a few deliverables of an installed kit and prints what it found, then
// "OK".

#include <iostream>
#include <memory>
#include <string>

#include "Core/foundation/json.h"
#include "platform/bundle/bundle.h"
#include "platform/coding/json_decoder.h"
#include "platform/graphics/hex_scan.h"
#include "public-api/talven_parameters.h"
#include "translation-keys/common_translations.h"
#include "translation-keys/module_translations_protocol.h"

namespace {

// Answers every key with the key itself.
class KeySource final : public lingoset::ModuleTranslationsProtocol {
 public:
  std::string getTranslation(const std::string& key) const override { return key; }
};

int fail(const std::string& what) {
  std::cerr << "consumer: " << what << "\n";
  return 1;
}

}  // namespace

int main() {
  const auto parameters = platform::JSONDecoder().decode<portica::TalvenParameters>(
      R"({"sdkToken":"token","configuration":null})");
  if (parameters.sdkToken() != "token") return fail("the parameters lost their token");

  const core::JSON value = core::JSON::object({{"retries", 3}, {"title", "Hello"}});
  if (value.kind() != core::JSON::Kind::object) return fail("the JSON value is no object");

  const auto spinner =
      lingoset::CommonTranslations::create(std::make_shared<KeySource>())->loading()->spinner();
  if (spinner != "common.loading.spinner") return fail("unexpected key " + spinner);

  // Grapheme clusters come from a private dependency of platform_graphics.
  if (platform::userPerceivedLength("#e\u0301") != 2) return fail("the character count is wrong");
  if (platform::scanHexadecimal("0x1F") != 0x1F) return fail("the hexadecimal scan is wrong");

  std::cout << "resources: " << platform::Bundle::kitResourcesPath().string() << "\n";
  std::cout << "OK\n";
  return 0;
}
