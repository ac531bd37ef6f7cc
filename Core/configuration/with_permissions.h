#pragma once
// The gate through which a native capture module wraps the part of its
// screen that needs a permission: it holds what the permission screens need
// (the manager, the analytics tracker and the primer texts). The screens
// themselves are the component library's.

#include <memory>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/configuration/permission_primer_content.h"
#include "Core/configuration/permissions_managing.h"

namespace core {

struct WithPermissions {
  std::shared_ptr<const PermissionsManaging> permissionsManager;
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker;
  std::shared_ptr<const PrimerTranslations> translations;
};

}  // namespace core
