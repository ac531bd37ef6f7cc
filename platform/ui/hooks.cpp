// The hook context of component bodies and the links from state to nodes.

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/state.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {

std::shared_ptr<Clock> useClock() {
  return detail::currentHookNode().tree().sharedClock();
}

}  // namespace platform::ui

namespace platform::ui::detail {
namespace {

struct HookContext {
  Node* node = nullptr;
  std::size_t index = 0;
};

thread_local HookContext current;

}  // namespace

// Bodies can nest: the outer node and its hook index are put back when this one returns or throws,
// so the outer body's next hook goes on with its own number.
View evaluateBody(Node& node, const std::function<View()>& body) {
  const HookContext outer = current;
  current = {&node, 0};
  struct Restore {
    HookContext outer;
    ~Restore() { current = outer; }
  } restore{outer};
  return body();
}

Node& currentHookNode() {
  if (current.node == nullptr) fatalError("A view hook was called outside a component's body");
  return *current.node;
}

std::size_t nextHookIndex() {
  // Hooks are known only by their call order, from 0 in each evaluation, so a body that skips one
  // shifts the numbers of those after it.
  return current.index++;
}

void hookOrderMismatch() {
  fatalError("A component's body called its hooks in another order than before");
}

void invalidate(const std::shared_ptr<NodeLink>& link) {
  if (link && link->node) link->node->tree().invalidate(link);
}

void requireMainThread(const char* what) {
  if (!MainQueue::isMainThread())
    fatalError(std::string(what) + " must be called on the main thread");
}

void observe(ObservedSlot& slot, std::shared_ptr<ObservableObject> object, Node& node) {
  // The same object keeps its subscription, so evaluating a body again does not subscribe twice.
  if (slot.object == object) return;
  slot.object = std::move(object);
  slot.subscription.reset();
  if (!slot.object) return;
  // The callback holds the link, not the node: once the link's node is null, a change invalidates
  // nothing.
  slot.subscription = slot.object->observeWillChange([link = node.link()] { invalidate(link); });
}

}  // namespace platform::ui::detail
