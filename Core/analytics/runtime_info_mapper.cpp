/*
 * Assembles the runtime part of the context anew at each call. Nothing is caught, so a failing
 * identifier provider ends the call before the application information is asked.
 */
#include "Core/analytics/runtime_info_mapper.h"

namespace core {

eventline::RuntimeInfo RuntimeInfoMapper::makeRuntimeInfo() const {
  eventline::Client client = identifierProvider.client();
  eventline::Identifiers identifiers = identifierProvider.identifiers();
  eventline::AppInfo appInfo(std::nullopt, applicationInfoProvider->applicationId(),
                             applicationInfoProvider->applicationVersion(),
                             applicationInfoProvider->minimumOSVersion(),
                             applicationInfoProvider->targetVersion());
  // The fixed false is what appears as "crossDevice".
  return eventline::RuntimeInfo(std::move(client), std::move(identifiers), std::move(appInfo),
                                false, dateProvider->currentDate());
}

}  // namespace core
