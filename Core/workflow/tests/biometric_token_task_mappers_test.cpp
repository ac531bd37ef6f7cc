// Biometric-token storage and retrieval tasks: the storage module's tokens
// from the task's input (tokens of another type left out), the retrieval
// module's tokens as the completion data (tokens of another type refused).

#include <typeinfo>

#include "Core/workflow/biometric_token_retrieval_task_mapper.h"
#include "Core/workflow/biometric_token_storage_task_mapper.h"
#include "Core/workflow/talven_task_mappers.h"
#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

constexpr const char* kTokenStorage = "biometric_token_storage";
constexpr const char* kTokenRetrieval = "biometric_token_retrieval";

TEST(BiometricTokenTaskMappersTest, RunTheirHostedModulesThroughTheManualBridge) {
  const auto storage = TalvenTaskMappers().mapper(task(kTokenStorage));
  EXPECT_EQ(typeid(*storage), typeid(BiometricTokenStorageTaskMapper));
  EXPECT_EQ(storage->module(), portica::Module::hosted("biometricTokenStorage", "1"));
  EXPECT_EQ(storage->webBridgeVersion(), WebBridgeVersion::manuallyMapped);
  const auto retrieval = TalvenTaskMappers().mapper(task(kTokenRetrieval));
  EXPECT_EQ(typeid(*retrieval), typeid(BiometricTokenRetrievalTaskMapper));
  EXPECT_EQ(retrieval->module(), portica::Module::hosted("biometricTokenRetrieval", "1"));
  EXPECT_EQ(retrieval->webBridgeVersion(), WebBridgeVersion::manuallyMapped);
}

INSTANTIATE_TEST_SUITE_P(
    BiometricToken, TaskMapperConfigurationTest,
    ::testing::Values(MappingRow{"StorageIgnoresTheTaskConfig", kTokenStorage, R"({"x": 1})", "{}"},
                      MappingRow{"StorageNullConfig", kTokenStorage, "null", "{}"},
                      MappingRow{"RetrievalIgnoresTheTaskConfig", kTokenRetrieval, R"([1])", "{}"}),
    kit::testing::RowName());

const std::string kStorageThreeTokens = R"({"encrypted_biometric_token": [
    {"type": "encrypted_biometric_token", "value": "first"},
    {"type": "plain_token", "value": "second"},
    {"type": "encrypted_biometric_token", "value": "third"}]})";

INSTANTIATE_TEST_SUITE_P(
    BiometricToken, TaskMapperInputTest,
    ::testing::Values(
        MappingRow{"StorageEmptyListGivesNoTokens", kTokenStorage, "[]", "{}"},
        MappingRow{"StorageNullGivesNoTokens", kTokenStorage, "null", "{}"},
        MappingRow{"StorageEmptyObjectGivesNoTokens", kTokenStorage, "{}", "{}"},
        MappingRow{"StorageNullTokensGivesNoTokens", kTokenStorage,
                   R"({"encryptedBiometricToken": null})", "{}"},
        MappingRow{"StorageSnakeCaseEmptyTokensStayPresent", kTokenStorage,
                   R"({"encrypted_biometric_token": []})", R"({"encryptedBiometricToken": []})"},
        MappingRow{"StorageCamelCaseEmptyTokensStayPresent", kTokenStorage,
                   R"({"encryptedBiometricToken": []})", R"({"encryptedBiometricToken": []})"},
        MappingRow{"StorageTokensOfAnotherTypeAreLeftOut", kTokenStorage, kStorageThreeTokens,
                   R"({"encryptedBiometricToken": [
                       {"type": "encrypted_biometric_token", "value": "first"},
                       {"type": "encrypted_biometric_token", "value": "third"}]})"},
        MappingRow{"StorageTypesCompareAsWholeStrings", kTokenStorage,
                   R"({"encryptedBiometricToken": [
                       {"type": "Encrypted_Biometric_Token", "value": "a"},
                       {"type": "encrypted_biometric_token ", "value": "b"}]})",
                   R"({"encryptedBiometricToken": []})"},
        MappingRow{"StorageNonEmptyList", kTokenStorage,
                   R"([{"type": "encrypted_biometric_token", "value": "a"}])",
                   "fails: typeMismatch"},
        MappingRow{"StorageText", kTokenStorage, R"("tokens")", "fails: typeMismatch"},
        MappingRow{"StorageNumber", kTokenStorage, "3", "fails: typeMismatch"},
        MappingRow{"StorageBoolean", kTokenStorage, "true", "fails: typeMismatch"},
        MappingRow{"StorageTokensThatAreNoObjects", kTokenStorage,
                   R"({"encryptedBiometricToken": ["a"]})", "fails: typeMismatch"},
        MappingRow{"StorageOneTokenWithoutValueFailsAll", kTokenStorage,
                   R"({"encryptedBiometricToken": [
                       {"type": "encrypted_biometric_token", "value": "a"},
                       {"type": "encrypted_biometric_token"}]})",
                   "fails: keyNotFound"},
        MappingRow{"StorageATokenOfAnotherTypeNeedsATextValue", kTokenStorage,
                   R"({"encryptedBiometricToken": [{"type": "plain_token", "value": 3}]})",
                   "fails: typeMismatch"},
        MappingRow{"RetrievalIgnoresTheTaskInput", kTokenRetrieval, kStorageThreeTokens, "{}"}),
    kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(
    BiometricToken, TaskMapperOutputTest,
    ::testing::Values(
        MappingRow{"StorageCompletesEmptyAfterNull", kTokenStorage, "null", "{}"},
        MappingRow{"StorageCompletesEmptyAfterTokens", kTokenStorage, kStorageThreeTokens, "{}"},
        MappingRow{"StorageCompletesEmptyAfterText", kTokenStorage, R"("stored")", "{}"},
        MappingRow{"RetrievalNoTokens", kTokenRetrieval, "[]", "[]"},
        MappingRow{"RetrievalTwoTokensInTheirOrder", kTokenRetrieval,
                   R"([{"type": "encrypted_biometric_token", "value": "b"},
                       {"type": "encrypted_biometric_token", "value": "a"}])",
                   R"([{"type": "encrypted_biometric_token", "value": "b"},
                       {"type": "encrypted_biometric_token", "value": "a"}])"},
        MappingRow{"RetrievalOtherMembersAreLeftOut", kTokenRetrieval,
                   R"([{"type": "encrypted_biometric_token", "value": "a", "at": 1}])",
                   R"([{"type": "encrypted_biometric_token", "value": "a"}])"},
        MappingRow{"RetrievalATokenOfAnotherType", kTokenRetrieval,
                   R"([{"type": "encrypted_biometric_token", "value": "a"},
                       {"type": "plain_token", "value": "b"}])",
                   "fails: dataCorrupted"},
        MappingRow{"RetrievalATokenWithoutValue", kTokenRetrieval,
                   R"([{"type": "encrypted_biometric_token"}])", "fails: keyNotFound"},
        MappingRow{"RetrievalOneTokenObject", kTokenRetrieval,
                   R"({"type": "encrypted_biometric_token", "value": "a"})", "fails: typeMismatch"},
        MappingRow{"RetrievalNull", kTokenRetrieval, "null", "fails: valueNotFound"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
