#pragma once
// Opening external links with the system's handler.

#include "platform/http/url.h"

namespace core {

class SystemURLOpening {
 public:
  virtual ~SystemURLOpening() = default;
  // Asks the system to open the URL; nothing is returned or awaited.
  virtual void open(const platform::URL& url) = 0;
};

}  // namespace core
