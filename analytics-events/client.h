#pragma once
// The client a run belongs to.

#include "platform/coding/coding_fwd.h"
#include "platform/coding/uuid.h"

namespace eventline {

class Client {
 public:
  explicit Client(platform::UUID clientId);

  void encode(platform::Encoder& encoder) const;

 private:
  platform::UUID clientId_;
};

}  // namespace eventline
