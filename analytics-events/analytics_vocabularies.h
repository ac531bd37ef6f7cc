#pragma once
// The fixed vocabularies that event fields take, in one include.

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/analytics_view_type.h"
