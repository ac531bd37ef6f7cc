/*
 * Builds the hosted module that concrete mappers return for their capture module.
 */
#include "Core/workflow/task_mapper.h"

#include <string>

namespace core {

portica::Module TaskMapper::hostedModule(covenary::CaptureModule module) {
  return portica::Module::hosted(std::string(platform::rawValue(module)), "1");
}

}  // namespace core
