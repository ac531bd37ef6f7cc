#pragma once
// The demo's two flows and the parameters it starts them with: the classic
// flow names its steps (the welcome step, which the demo's native module
// takes, then a document, a hosted page); the workflow flow takes its steps
// from the service's run.

#include <memory>
#include <string>

#include "public-api/sdk_parameters.h"

namespace demo {

enum class Flow { classic, workflow };

// "classic" or "workflow".
const char* flowName(Flow flow);

std::shared_ptr<const portica::SdkParameters> flowParameters(Flow flow, const std::string& token);

}  // namespace demo
