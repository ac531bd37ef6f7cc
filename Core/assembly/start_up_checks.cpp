/*
 * Rejects bad start-up input by throwing a portica::IdvError for the first broken rule it meets.
 * One check takes the parameters as a pointer that may be null; the token step takes them by
 * reference, so the null check has to run before the caller dereferences. The token step also
 * picks its rules from the parameters' dynamic type. The step check is independent of both, and
 * nothing is kept between calls.
 */
#include "Core/assembly/start_up_checks.h"

#include <set>
#include <string>

#include "Core/foundation/jwt_token_decoder.h"
#include "public-api/classic_parameters.h"
#include "public-api/idv_error.h"
#include "public-api/talven_parameters.h"
#include "public-api/welcome.h"

namespace core {

namespace {

constexpr const char* kNoStepMessage = "A step of the classic parameters is missing";

portica::IdvError startUpError(portica::IdvErrorType type,
                               std::optional<std::string> message = std::nullopt) {
  return portica::IdvError(type, std::move(message), platform::UUID());
}

bool isWelcome(const std::shared_ptr<const portica::Step>& step) {
  return dynamic_cast<const portica::Welcome*>(step.get()) != nullptr;
}

}  // namespace

void checkPresent(const std::shared_ptr<const portica::SdkParameters>& parameters) {
  if (!parameters) {
    throw startUpError(portica::IdvErrorType::invalidSdkParameter,
                       "The SDK was started without parameters");
  }
}

SDKToken makeSDKToken(const portica::SdkParameters& parameters) {
  SDKToken token;
  token.rawToken = parameters.sdkToken();
  try {
    token.jwtToken = JWTTokenDecoder::decode(token.rawToken);
  } catch (...) {
    // The decoder's error may name what it failed on; the integrator gets
    // the fixed message only.
    throw startUpError(portica::IdvErrorType::invalidToken);
  }
  // Parameters of neither type pass both branches: their token is returned once decoded, whatever
  // its issuer.
  if (dynamic_cast<const portica::TalvenParameters*>(&parameters)) {
    if (!token.jwtToken.isTalven()) throw startUpError(portica::IdvErrorType::invalidToken);
    if (!token.jwtToken.workflowRunId) {
      throw startUpError(portica::IdvErrorType::genericException,
                         "The SDK needs a workflowRunId when running in Talven mode");
    }
  } else if (dynamic_cast<const portica::ClassicParameters*>(&parameters)) {
    if (token.jwtToken.isTalven()) throw startUpError(portica::IdvErrorType::invalidToken);
  }
  return token;
}

void validateSteps(const std::vector<std::shared_ptr<const portica::Step>>& steps) {
  if (steps.empty()) throw startUpError(portica::IdvErrorType::missingSteps);
  // A pass of its own over the whole list, because the key loop below dereferences each step
  // without a check.
  for (const auto& step : steps) {
    if (!step) throw startUpError(portica::IdvErrorType::invalidSdkParameter, kNoStepMessage);
  }
  std::set<std::string> keys;
  for (const auto& step : steps) keys.insert(step->key());
  // The set drops repeats: keys a, b, a leave 2 entries for 3 steps, and 2 < 3 throws.
  if (keys.size() < steps.size()) throw startUpError(portica::IdvErrorType::duplicateStep);
  bool anyWelcome = false;
  for (const auto& step : steps) anyWelcome = anyWelcome || isWelcome(step);
  if (anyWelcome && !isWelcome(steps.front())) {
    throw startUpError(portica::IdvErrorType::welcomeMustBeFirstStep);
  }
}

}  // namespace core
