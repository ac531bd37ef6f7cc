#pragma once
// The checks start-up makes before a run begins. Every failure is a
// portica::IdvError with a new identifier.

#include <memory>
#include <vector>

#include "Core/foundation/sdk_token.h"
#include "public-api/sdk_parameters.h"
#include "public-api/step.h"

namespace core {

// Parameters a caller left null are invalidSdkParameter.
void checkPresent(const std::shared_ptr<const portica::SdkParameters>& parameters);

// Decodes the parameters' token. Any decoding failure is invalidToken. A
// workflow run needs the issuer "talven" (else invalidToken) and then a
// workflow-run identifier (else genericException); a classic run's token
// must not name that issuer (a token without issuer is accepted).
SDKToken makeSDKToken(const portica::SdkParameters& parameters);

// A classic run's steps: none is missingSteps, a null step
// invalidSdkParameter, two of one key duplicateStep,
// a Welcome step anywhere but first welcomeMustBeFirstStep (in this order).
void validateSteps(const std::vector<std::shared_ptr<const portica::Step>>& steps);

}  // namespace core
