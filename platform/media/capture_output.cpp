/*
 * Links an output to the session that holds it through a weak pointer, so an output does not keep
 * its session alive. Connections are not stored here: each query takes the session's list and
 * filters it, and an output without a session has none.
 */
#include "platform/media/capture_output.h"

#include <cstdio>

#include "platform/media/capture_session.h"

namespace platform {

CaptureOutput::~CaptureOutput() = default;

std::vector<std::shared_ptr<CaptureConnection>> CaptureOutput::connections() const {
  std::vector<std::shared_ptr<CaptureConnection>> result;
  const auto owner = session();
  if (!owner) return result;
  // The session hands out a copy of its list, so moving pointers out of it leaves the session's
  // own connections intact.
  for (auto& connection : owner->connections()) {
    if (connection->output().get() == this) result.push_back(std::move(connection));
  }
  return result;
}

std::shared_ptr<CaptureConnection> CaptureOutput::connection(CaptureMediaType mediaType) const {
  for (auto& connection : connections()) {
    if (connection->mediaType() == mediaType) return std::move(connection);
  }
  return nullptr;
}

std::string CaptureOutput::description() const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return std::string("<") + typeName() + ": " + address + ">";
}

void CaptureOutput::sessionRunningDidChange(bool) {}

// A null result means the output was never attached, was detached, or its session has ended.
std::shared_ptr<CaptureSession> CaptureOutput::session() const {
  std::lock_guard lock(mutex_);
  return session_.lock();
}

void CaptureOutput::attach(const std::shared_ptr<CaptureSession>& session) {
  std::lock_guard lock(mutex_);
  session_ = session;
}

void CaptureOutput::detach() {
  std::lock_guard lock(mutex_);
  session_.reset();
}

}  // namespace platform
