// A contract without fields reads nothing, so any JSON value decodes to it,
// and it is always written as {}.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module-contracts/biometric_token_modules.h"
#include "module-contracts/consent_module.h"
#include "module-contracts/face_module.h"
#include "module-contracts/face_video_module.h"
#include "module-contracts/retry_module.h"
#include "module-contracts/tests/contract_case.h"
#include "module-contracts/welcome_module.h"
#include "tests/support/row_name.h"

namespace covenary {
namespace {

using coding_test::ContractCase;
using coding_test::ContractCoding;

struct AnyValue {
  std::string name;
  std::string json;
};

// Covers each kind of JSON value, with objects and arrays both empty and filled, so a contract
// that insisted on an object would fail on the rows that are not one.
const std::vector<AnyValue> kAnyValues = {
    {"EmptyObject", "{}"}, {"ObjectWithKeys", R"({"id":"x","variant":[1,2],"nested":{"a":null}})"},
    {"EmptyArray", "[]"},  {"Array", R"([{"type":"encrypted_biometric_token"}])"},
    {"Null", "null"},      {"Text", R"("done")"},
    {"Number", "-2.5"},    {"Boolean", "false"},
};

// Adds one row per sample value. For "faceModuleInput" and "Null" the row is
// faceModuleInputFromNull: it gives null to T and expects {} back. T appears in no parameter, so
// the caller must spell it out and keep it in step with the text.
template <class T>
void addRows(std::vector<ContractCase>& rows, const std::string& contract) {
  for (const auto& value : kAnyValues) {
    rows.push_back(coding_test::writesBack<T>(contract + "From" + value.name, value.json, "{}"));
  }
}

// Seven contracts times eight sample values make 56 rows. The text passed for each contract must
// differ, since equal texts would give rows with equal names.
std::vector<ContractCase> emptyContractCases() {
  std::vector<ContractCase> rows;
  addRows<FaceModuleInput>(rows, "faceModuleInput");
  addRows<FaceVideoModuleInput>(rows, "faceVideoModuleInput");
  addRows<BiometricTokenRetrievalModuleInput>(rows, "biometricTokenRetrievalModuleInput");
  addRows<BiometricTokenStorageModuleOutput>(rows, "biometricTokenStorageModuleOutput");
  addRows<ConsentModuleOutput>(rows, "consentModuleOutput");
  addRows<RetryModuleOutput>(rows, "retryModuleOutput");
  addRows<WelcomeModuleOutput>(rows, "welcomeModuleOutput");
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EmptyContracts, ContractCoding, ::testing::ValuesIn(emptyContractCases()),
                         kit::testing::RowName());

}  // namespace
}  // namespace covenary
