#pragma once
// Opens external links with the desktop's default handler, through the
// declarative layer's system action (GIO, no shell; http and https only,
// every other scheme is dropped).

#include "Core/foundation/system_url_opening.h"

namespace core {

class SystemURLOpener final : public SystemURLOpening {
 public:
  void open(const platform::URL& url) override;
};

}  // namespace core
