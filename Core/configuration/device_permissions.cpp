/*
 * Answers, for capture devices, the photo library, storage and internet use, what the permission
 * status is and what a request for it yields. The first two translate the platform's authorisation
 * status, storage is tested by writing a file, and internet use is read from a network path
 * monitor. Requests for internet use share one state under a mutex: those made before the first
 * path is known wait in a list, and that path answers them together.
 */
#include "Core/configuration/device_permissions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <system_error>

#include "platform/coding/uuid.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {
namespace {

using platform::AuthorizationStatus;

bool isGranted(PermissionAuthorisationStatus status) {
  return status == PermissionAuthorisationStatus::granted;
}

// Writes a file of a name of its own and removes it again. Never a fixed name:
// the folder is the host application's, and a file of that name may be its.
PermissionAuthorisationStatus probeStorage(
    const std::function<std::optional<std::filesystem::path>()>& documentsDirectory) {
  const auto folder = documentsDirectory();
  if (!folder) return PermissionAuthorisationStatus::undetermined;
  const auto probe = *folder / (".storage-probe-" + platform::UUID().uuidString());
  // O_EXCL makes the open fail if the name already exists, so no existing file is overwritten or
  // later removed.
  const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return PermissionAuthorisationStatus::denied;
  constexpr std::string_view text = "test";
  // A short write, say 2 of the 4 bytes on a full disk, counts as a failure as well.
  const bool written =
      ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(descriptor) == 0;
  // Close and unlink run whatever the write gave, so a failed write does not leave the descriptor
  // open or skip the removal. The results are combined only afterwards for that reason.
  const bool removed = ::unlink(probe.c_str()) == 0;
  return written && closed && removed ? PermissionAuthorisationStatus::granted
                                      : PermissionAuthorisationStatus::denied;
}

}  // namespace

PermissionAuthorisationStatus permissionStatusOf(AuthorizationStatus status,
                                                 bool limitedIsGranted) {
  switch (status) {
    case AuthorizationStatus::notDetermined:
      return PermissionAuthorisationStatus::undetermined;
    case AuthorizationStatus::restricted:
      return PermissionAuthorisationStatus::restricted;
    case AuthorizationStatus::denied:
      return PermissionAuthorisationStatus::denied;
    case AuthorizationStatus::authorized:
      return PermissionAuthorisationStatus::granted;
    // Limited access exists as a grant for the photo library, which passes true; capture devices
    // pass false and report it as undetermined.
    case AuthorizationStatus::limited:
      return limitedIsGranted ? PermissionAuthorisationStatus::granted
                              : PermissionAuthorisationStatus::undetermined;
  }
  // Reached only by a value outside the enumeration.
  return PermissionAuthorisationStatus::undetermined;
}

std::shared_ptr<const platform::CaptureDeviceAuthorizing>
CaptureDevicePermission::systemAuthorization() {
  static const auto authorization = std::make_shared<platform::SystemCaptureDeviceAuthorization>();
  return authorization;
}

PermissionAuthorisationStatus CaptureDevicePermission::permissionStatus() const {
  return permissionStatusOf(authorization_->authorizationStatus(mediaType_), false);
}

void CaptureDevicePermission::request(std::function<void(bool)> onComplete) const {
  authorization_->requestAccess(mediaType_, std::move(onComplete));
}

PermissionAuthorisationStatus PhotoLibraryPermission::permissionStatus() const {
  return permissionStatusOf(authorization_->authorizationStatus(), true);
}

void PhotoLibraryPermission::request(std::function<void(bool)> onComplete) const {
  authorization_->requestAuthorization([onComplete =
                                            std::move(onComplete)](AuthorizationStatus status) {
    // Matches permissionStatus(), which also counts limited access as granted.
    onComplete(status == AuthorizationStatus::authorized || status == AuthorizationStatus::limited);
  });
}

PermissionAuthorisationStatus StoragePermission::permissionStatus() const {
  return probeStorage(documentsDirectory_);
}

void StoragePermission::request(std::function<void(bool)> onComplete) const {
  // There is nobody to ask: the probe runs at once and the callback is called before this returns,
  // on the caller's thread.
  onComplete(isGranted(probeStorage(documentsDirectory_)));
}

InternetUsagePermission::InternetUsagePermission(std::shared_ptr<platform::PathMonitoring> monitor,
                                                 std::shared_ptr<platform::DispatchQueue> queue)
    : monitor_(std::move(monitor)), queue_(std::move(queue)) {}

PermissionAuthorisationStatus InternetUsagePermission::permissionStatus() const {
  switch (monitor_->currentPath().status) {
    case platform::PathStatus::satisfied:
      return PermissionAuthorisationStatus::granted;
    case platform::PathStatus::unsatisfied:
      return PermissionAuthorisationStatus::denied;
    case platform::PathStatus::requiresConnection:
      return PermissionAuthorisationStatus::undetermined;
  }
  return PermissionAuthorisationStatus::undetermined;
}

// The first request starts the monitor, later ones join the list until a path arrives, and
// requests after that are answered from the current path. The choice is made under the lock but
// acted on outside it.
void InternetUsagePermission::request(std::function<void(bool)> onComplete) const {
  enum class Next { wait, start, answerNow };
  Next next = Next::answerNow;
  const bool cancelled = monitor_->isCancelled();
  {
    std::lock_guard lock(requests_->mutex);
    if (!requests_->answered && !cancelled) {
      requests_->pending.push_back(std::move(onComplete));
      // The exchange returns the old value, so exactly one request sees false and starts the
      // monitor.
      next = std::exchange(requests_->started, true) ? Next::wait : Next::start;
    }
  }
  if (next == Next::wait) return;
  if (next == Next::answerNow) {
    // Waiting for a cancelled monitor would never end.
    const bool satisfied = monitor_->currentPath().status == platform::PathStatus::satisfied;
    // The callback was moved into the list only in the other two cases, so it is still intact
    // here. It goes through the queue and does not run inside the request itself.
    queue_->async([onComplete = std::move(onComplete), satisfied] { onComplete(satisfied); });
    return;
  }
  // The first request starts the monitor; its first path answers them all.
  monitor_->setPathUpdateHandler(
      [requests = std::weak_ptr<Requests>(requests_),
       monitor = std::weak_ptr<platform::PathMonitoring>(monitor_)](platform::NetworkPath path) {
        // The monitor holds this handler, so the handler refers to it and to the shared state
        // weakly; a strong reference to the monitor would be a cycle.
        const auto state = requests.lock();
        if (!state) return;
        std::vector<std::function<void(bool)>> waiting;
        {
          std::lock_guard lock(state->mutex);
          // Later path updates stop here, so each waiting callback is called once.
          if (std::exchange(state->answered, true)) return;
          // Taken out under the lock and called after it is released, so a callback may make a new
          // request without deadlocking on the mutex.
          waiting = std::move(state->pending);
        }
        for (const auto& complete : waiting)
          complete(path.status == platform::PathStatus::satisfied);
        // One path is enough; the answered flag is already set, so new requests do not wait for
        // this monitor.
        if (auto started = monitor.lock()) started->cancel();
      });
  // Started after the handler is set, so that the first path is not missed.
  monitor_->start(queue_);
}

}  // namespace core
