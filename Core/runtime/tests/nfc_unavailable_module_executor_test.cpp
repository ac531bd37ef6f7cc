// The stand-in for a missing NFC module: optional steps are skipped,
// required ones fail, inputs that are no NFC input fail with their decoding
// error.

#include "Core/runtime/nfc_unavailable_module_executor.h"

#include <gtest/gtest.h>

#include "Core/runtime/tests/runtime_test_support.h"
#include "platform/coding/coding_error.h"
#include "public-api/idv_error.h"

namespace core {
namespace {

Instruction nfcInstruction(Instruction::InputProvider input) {
  return testing::instructionFor("nfc", JSON::emptyObject(), std::move(input));
}

Instruction nfcInstruction(const std::string& input) {
  return nfcInstruction([input] { return testing::jsonOf(input); });
}

constexpr const char* kDocument =
    R"("document_type": "passport", "issuing_country": "GBR", "key": "chip-key")";

TEST(NFCUnavailableModuleExecutorTest, SkipsAnOptionalStep) {
  NFCUnavailableModuleExecutor executor;
  EXPECT_EQ(executor.variant(), ModuleVariant::native);
  const auto result = executor.execute(
      nfcInstruction(std::string("{") + kDocument + R"(, "required": false})"), {});
  EXPECT_EQ(testing::describeResult(result), "skip");
}

TEST(NFCUnavailableModuleExecutorTest, FailsARequiredStep) {
  NFCUnavailableModuleExecutor executor;
  executor.prefetch(nfcInstruction(Instruction::InputProvider()), {});
  try {
    executor.execute(nfcInstruction(std::string("{") + kDocument + R"(, "required": true})"), {});
    FAIL() << "a required step must fail";
  } catch (const portica::IdvError& error) {
    EXPECT_EQ(error.type(), portica::IdvErrorType::genericException);
    EXPECT_EQ(error.message(), "NFC is required but the native module has not been registered");
  }
  executor.cleanup();
}

TEST(NFCUnavailableModuleExecutorTest, AMissingOrForeignInputFailsWithItsDecodingError) {
  NFCUnavailableModuleExecutor executor;
  EXPECT_THROW(executor.execute(nfcInstruction(Instruction::InputProvider()), {}),
               platform::DecodingError);
  EXPECT_THROW(executor.execute(nfcInstruction(R"({"required": false})"), {}),
               platform::DecodingError);
  EXPECT_THROW(
      executor.execute(nfcInstruction([]() -> JSON { throw std::runtime_error("gone"); }), {}),
      std::runtime_error);
}

}  // namespace
}  // namespace core
