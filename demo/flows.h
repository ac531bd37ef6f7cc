#pragma once
// The demo's two flows and the parameters it starts them with: the classic
// flow names its steps (the welcome step, which the demo's native module
// takes, then a document, a hosted page); the workflow flow takes its steps
// from the service's run.

#include <memory>
#include <string>

#include "public-api/configuration.h"
#include "public-api/sdk_parameters.h"

namespace demo {

enum class Flow { classic, workflow };

// "classic" or "workflow".
const char* flowName(Flow flow);

// `configuration` as an integrator gives it (a test's language).
std::shared_ptr<const portica::SdkParameters> flowParameters(
    Flow flow, const std::string& token, const portica::Configuration& configuration = {});

}  // namespace demo
