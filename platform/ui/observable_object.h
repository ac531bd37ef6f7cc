#pragma once
// Observable objects: models that views observe (useObservedObject). A
// published value tells the observers before it changes, so a view is
// evaluated again after the change, at its tree's next update.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

class ObservableObject {
 public:
  virtual ~ObservableObject() = default;

  // The observer is called before each change until the returned token is
  // released.
  [[nodiscard]] std::shared_ptr<void> observeWillChange(std::function<void()> observer);
  // Tells the observers that a change is about to happen.
  void sendWillChange();

 private:
  std::vector<std::weak_ptr<std::function<void()>>> observers_;
};

// A value of an observable object that tells its owner before it changes.
template <class T>
class Published {
 public:
  Published(ObservableObject& owner, T value) : owner_(owner), value_(std::move(value)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  void set(T value) {
    owner_.sendWillChange();
    value_ = std::move(value);
  }

 private:
  ObservableObject& owner_;
  T value_;
};

}  // namespace platform::ui
