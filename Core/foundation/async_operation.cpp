#include "Core/foundation/async_operation.h"

#include <string>

#include "Core/foundation/kit_identity.h"

namespace core {

// One worker is enough: reads run on the reading thread and only the short
// barrier writes need a thread of the queue's own.
AsyncOperation::AsyncOperation()
    : lockQueue(std::string(kitIdentifierPrefix) + "asyncoperation", 1) {}

bool AsyncOperation::isExecuting() const {
  return lockQueue.sync([this] { return _isExecuting; });
}

void AsyncOperation::setExecuting(bool value) {
  willChangeValue("isExecuting");
  lockQueue.syncBarrier([this, value] { _isExecuting = value; });
  didChangeValue("isExecuting");
}

bool AsyncOperation::isFinished() const {
  return lockQueue.sync([this] { return _isFinished; });
}

void AsyncOperation::setFinished(bool value) {
  willChangeValue("isFinished");
  lockQueue.syncBarrier([this, value] { _isFinished = value; });
  didChangeValue("isFinished");
}

void AsyncOperation::start() {
  if (isCancelled()) {
    setExecuting(false);
    setFinished(true);
    return;
  }
  setFinished(false);
  setExecuting(true);
  main();
}

}  // namespace core
