/*
 * Checks over a table of configurations that both cobranding answers depend on which optional
 * fields are set, not on what they hold.
 */
#include "Core/configuration/cobranding_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/row_name.h"

namespace core {
namespace {

struct CobrandingRow {
  std::string name;
  CobrandingConfig config;
  bool cobranded;
  bool logoCobranded;
};

class CobrandingConfigTest : public ::testing::TestWithParam<CobrandingRow> {};

// An empty text counts as present, so {"", none, none} gives true for cobranded and false for the
// logo.
TEST_P(CobrandingConfigTest, PresenceDecidesNotContent) {
  const auto& row = GetParam();
  EXPECT_EQ(row.config.isCobranded(), row.cobranded);
  EXPECT_EQ(row.config.isLogoCobranded(), row.logoCobranded);
}

// An image made without pixels is empty, yet present.
const platform::UIImage kEmptyCobrandingLogo;

// Either logo alone turns both answers to true, while a text alone leaves the logo answer false.
// The row with nothing set is the only one that is not cobranded.
INSTANTIATE_TEST_SUITE_P(
    Fields, CobrandingConfigTest,
    ::testing::Values(
        CobrandingRow{"nothing", {std::nullopt, std::nullopt, std::nullopt}, false, false},
        CobrandingRow{"only an empty text", {"", std::nullopt, std::nullopt}, true, false},
        CobrandingRow{"only a text", {"Partner", std::nullopt, std::nullopt}, true, false},
        CobrandingRow{
            "only the light logo", {std::nullopt, kEmptyCobrandingLogo, std::nullopt}, true, true},
        CobrandingRow{
            "only the dark logo", {std::nullopt, std::nullopt, kEmptyCobrandingLogo}, true, true},
        CobrandingRow{
            "everything", {"Partner", kEmptyCobrandingLogo, kEmptyCobrandingLogo}, true, true}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
