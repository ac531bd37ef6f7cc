#pragma once
// The base of modifiers: a view that wraps one content view. By default a
// modifier is transparent to layout: the content has the modifier's frame.

#include <string>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

class Modifier : public SingleChildViewImpl {
 public:
  explicit Modifier(View content) : content_(std::move(content)) {}

  const View& content() const { return content_; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    evaluation.setChild(node, content_);
  }
  bool isSpacer() const override { return content_.impl().isSpacer(); }
  double spacerMinLength() const override { return content_.impl().spacerMinLength(); }

 private:
  View content_;
};

// Makes a view of a modifier type around `content`.
template <class M, class... Args>
View modified(const View& content, Args&&... args) {
  return View(std::make_shared<const M>(content, std::forward<Args>(args)...));
}

}  // namespace platform::ui
