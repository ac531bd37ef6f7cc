// The biometric-token storage and retrieval tasks: the module input built from
// the task's input, the completion data built from the module's output.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Core/foundation/tests/json_parsing.h"
#include "Core/workflow/talven_task_mappers.h"
#include "platform/coding/coding_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Checks how the two biometric-token mappers turn task data into module input and module output
// into completion data. Each test gets its mapper from TalvenTaskMappers by task id, so the choice
// of mapper is tested together with the mapping. Storage does its work on the way in, where it
// decodes and filters tokens, and then completes with an empty object. Retrieval does the reverse:
// it gives its module an empty object and decodes what comes back. Malformed data has to surface
// as a DecodingError from the mapping call itself.
std::shared_ptr<const TaskMapper> biometricMapper(const std::string& taskDefId,
                                                  const std::string& input = "null") {
  return TalvenTaskMappers().mapper(
      ApplicantTask{"task-1", taskDefId, test_support::parse("{}"), test_support::parse(input)});
}

struct BiometricModuleRow {
  std::string name;
  std::string taskDefId;
  std::string module;
};

class BiometricTokenModuleTest : public ::testing::TestWithParam<BiometricModuleRow> {};

TEST_P(BiometricTokenModuleTest, RunsItsHostedModuleWithEmptyConfiguration) {
  // The task input stays at the default "null", so these three properties must be readable without
  // a usable input.
  const auto mapper = biometricMapper(GetParam().taskDefId);
  // The task id is in snake case but the hosted module's name is in camel case, so one can't be
  // passed through as the other.
  EXPECT_EQ(mapper->module(), portica::Module::hosted(GetParam().module, "1"));
  EXPECT_EQ(mapper->webBridgeVersion(), WebBridgeVersion::manuallyMapped);
  EXPECT_EQ(mapper->configurationJSON(), JSON::emptyObject());
}

INSTANTIATE_TEST_SUITE_P(Tasks, BiometricTokenModuleTest,
                         ::testing::Values(BiometricModuleRow{"Storage", "biometric_token_storage",
                                                              "biometricTokenStorage"},
                                           BiometricModuleRow{"Retrieval",
                                                              "biometric_token_retrieval",
                                                              "biometricTokenRetrieval"}),
                         kit::testing::RowName());

// Storage: the task's input to the module's input.

struct StorageInputRow {
  std::string name;
  // JSON text, parsed by biometricMapper before the mapper sees it, so a failing row is valid JSON
  // of the wrong shape.
  std::string taskInput;
  // Absent: input() fails with the decoder's error.
  std::optional<std::string> moduleInput;
};

class BiometricTokenStorageInputTest : public ::testing::TestWithParam<StorageInputRow> {};

TEST_P(BiometricTokenStorageInputTest, KeepsTheTokensOfTheModulesType) {
  const auto& row = GetParam();
  // Built outside EXPECT_THROW: a mapper that decoded its input on creation would fail the rows
  // that expect an error, because only inputJSON() may throw.
  const auto mapper = biometricMapper("biometric_token_storage", row.taskInput);
  if (row.moduleInput) {
    EXPECT_EQ(mapper->inputJSON(), test_support::parse(*row.moduleInput));
  } else {
    EXPECT_THROW(mapper->inputJSON(), platform::DecodingError);
  }
}

// Only the second token has a foreign type, so filtering must leave "first" and "third" in that
// order. The output test reuses this input.
const std::string kStorageThreeTokens = R"({"encrypted_biometric_token": [
    {"type": "encrypted_biometric_token", "value": "first"},
    {"type": "plain_token", "value": "second"},
    {"type": "encrypted_biometric_token", "value": "third"}]})";

// An absent or null list gives an object without the key, while a list that is present but empty,
// or emptied by the filter, keeps the key with []. The list is read under its snake case or camel
// case key and written under the camel case one. Decoding comes before filtering: a plain_token
// with the value 3 fails the whole input, although its type alone would have had it dropped. An
// empty array counts as no list, but an array with an element fails.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BiometricTokenStorageInputTest,
    ::testing::Values(
        StorageInputRow{"EmptyArrayGivesNoList", "[]", "{}"},
        StorageInputRow{"NullGivesNoList", "null", "{}"},
        StorageInputRow{"EmptyObjectGivesNoList", "{}", "{}"},
        StorageInputRow{"NullListGivesNoList", R"({"encryptedBiometricToken": null})", "{}"},
        StorageInputRow{"SnakeCaseEmptyListStaysPresent", R"({"encrypted_biometric_token": []})",
                        R"({"encryptedBiometricToken": []})"},
        StorageInputRow{"CamelCaseEmptyListStaysPresent", R"({"encryptedBiometricToken": []})",
                        R"({"encryptedBiometricToken": []})"},
        StorageInputRow{"OtherTypesAreDroppedInOrder", kStorageThreeTokens,
                        R"({"encryptedBiometricToken": [
                            {"type": "encrypted_biometric_token", "value": "first"},
                            {"type": "encrypted_biometric_token", "value": "third"}]})"},
        StorageInputRow{"TypesCompareAsWholeStrings",
                        R"({"encryptedBiometricToken": [
                            {"type": "Encrypted_Biometric_Token", "value": "a"},
                            {"type": "encrypted_biometric_token ", "value": "b"}]})",
                        R"({"encryptedBiometricToken": []})"},
        StorageInputRow{"NonEmptyArrayFails",
                        R"([{"type": "encrypted_biometric_token", "value": "a"}])", std::nullopt},
        StorageInputRow{"StringFails", R"("tokens")", std::nullopt},
        StorageInputRow{"NumberFails", "3", std::nullopt},
        StorageInputRow{"BooleanFails", "true", std::nullopt},
        StorageInputRow{"ListOfNonObjectsFails", R"({"encryptedBiometricToken": ["a"]})",
                        std::nullopt},
        StorageInputRow{"OneTokenWithoutValueFailsAll",
                        R"({"encryptedBiometricToken": [
                            {"type": "encrypted_biometric_token", "value": "a"},
                            {"type": "encrypted_biometric_token"}]})",
                        std::nullopt},
        StorageInputRow{"ATokenOfAnotherTypeStillNeedsAStringValue",
                        R"({"encryptedBiometricToken": [{"type": "plain_token", "value": 3}]})",
                        std::nullopt}),
    kit::testing::RowName());

TEST(BiometricTokenStorageOutputTest, CompletesWithAnEmptyObjectWhateverTheModuleGave) {
  // The input holds tokens that would be kept, so the empty completion object shows that neither
  // they nor the module's output are sent back.
  const auto mapper = biometricMapper("biometric_token_storage", kStorageThreeTokens);
  for (const auto* output : {"null", "{}", "[]", R"({"stored": [1, 2]})", R"("done")"}) {
    // The streamed text names the output that failed, since all five share this one expectation.
    EXPECT_EQ(mapper->output(test_support::parse(output)), JSON::emptyObject()) << output;
  }
}

// Retrieval: the module's output to the completion data.

struct RetrievalOutputRow {
  std::string name;
  // JSON text handed to output() as the module's result; unlike the storage input, the tokens are
  // a bare array here, with no object around them.
  std::string moduleOutput;
  // Absent: output() fails, so the task is not completed.
  std::optional<std::string> completionData;
};

class BiometricTokenRetrievalOutputTest : public ::testing::TestWithParam<RetrievalOutputRow> {};

TEST_P(BiometricTokenRetrievalOutputTest, SendsTheModulesTokensBack) {
  const auto& row = GetParam();
  // A member in the task's input shows that it is not passed on: the module still gets {}.
  const auto mapper = biometricMapper("biometric_token_retrieval", R"({"ignored": true})");
  EXPECT_EQ(mapper->inputJSON(), JSON::emptyObject());
  if (row.completionData) {
    EXPECT_EQ(mapper->output(test_support::parse(row.moduleOutput)),
              test_support::parse(*row.completionData));
  } else {
    // The text is parsed inside the expectation too, so it must be valid JSON for the error to be
    // the mapper's own.
    EXPECT_THROW(mapper->output(test_support::parse(row.moduleOutput)), platform::DecodingError);
  }
}

// Retrieval is stricter than storage: one token of another type fails the whole output instead of
// being filtered out. Completed tokens are rebuilt from type and value, so the extra "at" member
// disappears, and the module's order is kept, "b" before "a". An empty array is a valid
// completion, but null is an error.
INSTANTIATE_TEST_SUITE_P(
    Outputs, BiometricTokenRetrievalOutputTest,
    ::testing::Values(
        RetrievalOutputRow{"NoTokens", "[]", "[]"},
        RetrievalOutputRow{"TwoTokensInTheirOrder",
                           R"([{"type": "encrypted_biometric_token", "value": "b"},
                               {"type": "encrypted_biometric_token", "value": "a"}])",
                           R"([{"type": "encrypted_biometric_token", "value": "b"},
                               {"type": "encrypted_biometric_token", "value": "a"}])"},
        RetrievalOutputRow{"OtherMembersAreLeftOut",
                           R"([{"type": "encrypted_biometric_token", "value": "a", "at": 1}])",
                           R"([{"type": "encrypted_biometric_token", "value": "a"}])"},
        RetrievalOutputRow{"ATokenOfAnotherTypeFails",
                           R"([{"type": "encrypted_biometric_token", "value": "a"},
                               {"type": "plain_token", "value": "b"}])",
                           std::nullopt},
        RetrievalOutputRow{"ATokenWithoutValueFails", R"([{"type": "encrypted_biometric_token"}])",
                           std::nullopt},
        RetrievalOutputRow{"AnObjectFails",
                           R"({"type": "encrypted_biometric_token", "value": "a"})", std::nullopt},
        RetrievalOutputRow{"NullFails", "null", std::nullopt}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
