/*
 * Ends a hosted module's run by throwing a public error with the module's name in its text; it
 * returns no result and reads neither argument.
 */
#include "Core/web-bridge/unavailable_web_module_executor.h"

#include "public-api/idv_error.h"

namespace core {

ExecutionResult UnavailableWebModuleExecutor::execute(const Instruction& /*instruction*/,
                                                      std::stop_token /*stopToken*/) {
  throw portica::IdvError(portica::IdvErrorType::genericException,
                          "The hosted module " + moduleName_ + " cannot run: no web bridge",
                          platform::UUID());
}

}  // namespace core
