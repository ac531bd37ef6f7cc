#pragma once
// Which SDK reports: fixed values, the kit's version among them. The
// integration is always reported as native, also under a wrapper.

#include "analytics-events/sdk_info.h"

namespace core {

struct SDKInfoMapper {
  eventline::SdkInfo makeSdkInfo() const;
};

}  // namespace core
