/*
 * Decodes the step's input only to read its required flag, which chooses between a skip result and
 * a thrown error.
 */
#include "Core/runtime/nfc_unavailable_module_executor.h"

#include "Core/foundation/json_coders.h"
#include "Core/foundation/json_mapping.h"
#include "module-contracts/nfc_module.h"
#include "public-api/idv_error.h"

namespace core {

ExecutionResult NFCUnavailableModuleExecutor::execute(const Instruction& instruction,
                                                      std::stop_token /*stopToken*/) {
  // A decoding error leaves here before the flag is read, so an unreadable input is not taken for
  // an optional step.
  const auto input = mapToCodable<covenary::NfcNFCModuleInput>(
      instruction.input(), platform::JSONEncoder(), snakeDecoder());
  if (!input.nfcModuleInputRequired) return ExecutionResult::skip();
  throw portica::IdvError(portica::IdvErrorType::genericException,
                          "NFC is required but the native module has not been registered",
                          platform::UUID());
}

}  // namespace core
