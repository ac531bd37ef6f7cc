#pragma once
// A unit of work for an OperationQueue. The default start runs main on the
// calling thread and then finishes. An asynchronous subclass overrides start
// and the state getters, keeps its own state and announces every change with
// willChangeValue / didChangeValue, which is how a queue learns that it has
// finished.
//
// Observers hear of changes to the keys "isExecuting", "isFinished",
// "isCancelled" and "isReady", before and after each, on the thread that
// makes the change and with no lock of the operation held.
//
// Whoever announces a change must keep the operation alive until the call
// returns: a queue lets go of an operation the moment it has finished, so a
// callback that finishes one holds it (shared_from_this), not a bare pointer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Operation : public std::enable_shared_from_this<Operation> {
 public:
  enum class Change { willChange, didChange };
  using Observer = std::function<void(const std::string& key, Change change)>;
  // Identifies one registration, for removeObserver.
  struct ObserverToken {
    std::uint64_t id = 0;
    bool operator==(const ObserverToken&) const = default;
  };

  Operation() = default;
  virtual ~Operation() = default;
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // Runs main and finishes, or finishes at once when cancelled. Starting an
  // operation that is executing or finished is a programming error.
  virtual void start();
  // The work; does nothing here.
  virtual void main() {}

  // Only marks the operation: main decides whether to stop early. A
  // cancelled operation is ready whatever its dependencies.
  virtual void cancel();
  bool isCancelled() const;

  // True once every dependency has finished, or once cancelled.
  virtual bool isReady() const;
  virtual bool isExecuting() const;
  virtual bool isFinished() const;
  virtual bool isAsynchronous() const { return false; }

  // This operation becomes ready only after `operation` has finished. Needs
  // this operation to be owned by a std::shared_ptr.
  void addDependency(std::shared_ptr<Operation> operation);
  std::vector<std::shared_ptr<Operation>> dependencies() const;

  ObserverToken addObserver(Observer observer);
  // After this returns the observer is not called again (a call already under
  // way may finish).
  void removeObserver(ObserverToken token);

 protected:
  void willChangeValue(const std::string& key) const;
  void didChangeValue(const std::string& key) const;

 private:
  friend class OperationQueue;

  void notify(const std::string& key, Change change) const;
  void setFlag(bool Operation::*flag, bool value, const std::string& key);
  // For a queue taking the operation: false when some queue took it already.
  bool claimForQueue();

  mutable std::mutex mutex_;
  bool cancelled_ = false;
  bool executing_ = false;
  bool finished_ = false;
  bool started_ = false;  // by the default start
  bool claimed_ = false;
  std::vector<std::shared_ptr<Operation>> dependencies_;
  std::uint64_t lastObserverId_ = 0;
  std::map<std::uint64_t, std::shared_ptr<const Observer>> observers_;
};

}  // namespace platform
