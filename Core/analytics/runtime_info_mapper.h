#pragma once
// Who reports and when: the client and identifiers of the run, the host
// application, and the moment the context is built.

#include <memory>

#include "Core/analytics/identifier_provider.h"
#include "Core/foundation/application_info_provider.h"
#include "Core/foundation/date_provider.h"
#include "analytics-events/runtime_info.h"

namespace core {

struct RuntimeInfoMapper {
  IdentifierProvider identifierProvider;
  std::shared_ptr<const ApplicationInfoProviding> applicationInfoProvider;
  // The clock of "emittedAt".
  std::shared_ptr<const DateProviding> dateProvider;

  // Fails, unchanged, with the identifier provider's error: the client is
  // asked first, then the identifiers.
  eventline::RuntimeInfo makeRuntimeInfo() const;
};

}  // namespace core
