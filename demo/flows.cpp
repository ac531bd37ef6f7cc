/*
 * Builds the parameters that start a run, choosing by flow between a step list fixed here and none
 * at all, with the token and configuration handed on either way.
 */
#include "demo/flows.h"

#include "public-api/classic_parameters.h"
#include "public-api/document.h"
#include "public-api/talven_parameters.h"
#include "public-api/welcome.h"

namespace demo {

const char* flowName(Flow flow) {
  return flow == Flow::classic ? "classic" : "workflow";
}

std::shared_ptr<const portica::SdkParameters> flowParameters(
    Flow flow, const std::string& token, const portica::Configuration& configuration) {
  if (flow == Flow::workflow) {
    return std::make_shared<portica::TalvenParameters>(token, configuration);
  }
  // The order of the list matters: the welcome step comes first, then the document, with NFC
  // disabled.
  return std::make_shared<portica::ClassicParameters>(
      token,
      std::vector<std::shared_ptr<const portica::Step>>{
          std::make_shared<const portica::Welcome>(),
          std::make_shared<const portica::Document>(
              std::nullopt,
              portica::Document::DocumentOptions{portica::NFCPolicy::disabled, std::nullopt})},
      configuration);
}

}  // namespace demo
