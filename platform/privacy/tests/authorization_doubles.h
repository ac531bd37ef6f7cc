/*
 * Stands in for the system's authorisations with values chosen at construction. The capture double
 * looks up its status and its answer by media type and notes each request under a mutex, so a test
 * can read the list while other threads make requests. The photo library double holds one status
 * and one answer. Both hand completions to the global queue, so a test has to wait for the answer.
 */
#pragma once
// Doubles of the system's authorisations: fixed statuses and answers, every
// request recorded; answers come on a background queue, as the system's do.

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/privacy/authorization.h"

namespace platform::testing {

class FixedCaptureDeviceAuthorization : public CaptureDeviceAuthorizing {
 public:
  // A request answers `answers[type]`, or whether the status is authorised.
  FixedCaptureDeviceAuthorization(std::map<AuthorizationMediaType, AuthorizationStatus> statuses,
                                  std::map<AuthorizationMediaType, bool> answers = {})
      : statuses_(std::move(statuses)), answers_(std::move(answers)) {}

  // A media type absent from the map reads as notDetermined, and a request for it is then refused
  // unless `answers_` has an entry.
  AuthorizationStatus authorizationStatus(AuthorizationMediaType mediaType) const override {
    const auto found = statuses_.find(mediaType);
    return found == statuses_.end() ? AuthorizationStatus::notDetermined : found->second;
  }
  void requestAccess(AuthorizationMediaType mediaType,
                     std::function<void(bool)> completion) const override {
    {
      // Recorded before the answer is queued, so a completion that calls requests() already finds
      // its own request. The block ends the lock before the queue is involved.
      std::lock_guard lock(mutex_);
      requests_.push_back(mediaType);
    }
    const auto answer = answers_.find(mediaType);
    // An entry in `answers_` wins over the status: notDetermined with an answer of true models a
    // user who agrees when asked.
    const bool granted = answer != answers_.end()
                             ? answer->second
                             : authorizationStatus(mediaType) == AuthorizationStatus::authorized;
    globalQueue()->async([completion = std::move(completion), granted] { completion(granted); });
  }

  // Returns a copy made under the lock, in request order with repeats kept.
  std::vector<AuthorizationMediaType> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  std::map<AuthorizationMediaType, AuthorizationStatus> statuses_;
  std::map<AuthorizationMediaType, bool> answers_;
  // Mutable because requestAccess is const yet has to record; the two maps are not changed after
  // construction and are read without the lock.
  mutable std::mutex mutex_;
  mutable std::vector<AuthorizationMediaType> requests_;
};

class FixedPhotoLibraryAuthorization : public PhotoLibraryAuthorizing {
 public:
  // Without an answer, a request reports the status itself.
  explicit FixedPhotoLibraryAuthorization(AuthorizationStatus status,
                                          std::optional<AuthorizationStatus> answer = std::nullopt)
      : status_(status), answer_(answer.value_or(status)) {}

  AuthorizationStatus authorizationStatus() const override { return status_; }
  void requestAuthorization(std::function<void(AuthorizationStatus)> completion) const override {
    globalQueue()->async(
        [completion = std::move(completion), answer = answer_] { completion(answer); });
  }

 private:
  AuthorizationStatus status_;
  AuthorizationStatus answer_;
};

}  // namespace platform::testing
