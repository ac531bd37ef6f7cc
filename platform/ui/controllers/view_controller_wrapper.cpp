/*
 * Bridges a declarative node to a view controller. The view description is immutable and holds
 * just a type tag and two callbacks; the controller and its host live in the node's retained
 * record, so they outlast a single evaluation. Evaluation fills that record and offers the
 * controller to the host, placement passes the node's frame to the controller's view, and
 * disappearance has the host release it. Placement and disappearance do nothing while the record
 * lacks a controller or a live host.
 */
#include "platform/ui/controllers/view_controller_wrapper.h"

#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/view_impl.h"

namespace platform::ui::controllers::detail {
namespace {

struct WrappedController {
  std::shared_ptr<ViewController> controller;
  // Weak, so the node does not keep its host alive; an expired host is treated like none.
  std::weak_ptr<HostingController> host;
};

}  // namespace

class ViewControllerWrapperImpl final : public ViewImpl {
 public:
  ViewControllerWrapperImpl(std::type_index type,
                            std::function<std::shared_ptr<ViewController>()> make,
                            std::function<void(ViewController&)> update)
      : type_(type), make_(std::move(make)), update_(std::move(update)) {}

  std::string typeName() const override { return "ViewControllerWrapper"; }
  // Wrappers of different representables are different views.
  std::type_index type() const override { return type_; }

  void evaluate(Node& node, Evaluation& /*evaluation*/) const override {
    auto& wrapped = node.retained<WrappedController>();
    if (!wrapped.controller) {
      wrapped.controller = make_();
      // A null result skips the update and leaves the record empty, so the next evaluation calls
      // make_ again.
      if (!wrapped.controller) return;
      // Looked up just once, when the controller is made; later evaluations keep this host.
      wrapped.host = node.environment().get<HostingControllerKey>();
      if (auto host = wrapped.host.lock()) host->adoptChild(wrapped.controller);
    }
    // Runs after adoption on the first pass; empty when the representable has no
    // updateViewController.
    if (update_) update_(*wrapped.controller);
  }

  void disappear(Node& node) const override {
    auto& wrapped = node.retained<WrappedController>();
    if (auto host = wrapped.host.lock(); host && wrapped.controller)
      host->releaseChild(wrapped.controller);
  }

  Size sizeThatFits(Node& /*node*/, ProposedSize proposal,
                    LayoutContext& /*context*/) const override {
    // Each axis falls back separately: a proposal of width 200 and no height gives 200 by
    // kIdealShapeLength.
    return {proposal.width.value_or(kIdealShapeLength),
            proposal.height.value_or(kIdealShapeLength)};
  }

  void place(Node& node, LayoutContext& /*context*/) const override {
    auto& wrapped = node.retained<WrappedController>();
    // view() loads the view on first use, so checking the host first avoids loading one here for a
    // controller without a host.
    if (wrapped.controller && !wrapped.host.expired())
      wrapped.controller->view()->setFrame(node.frame());
  }

 private:
  std::type_index type_;
  std::function<std::shared_ptr<ViewController>()> make_;
  std::function<void(ViewController&)> update_;
};

ui::View makeViewControllerWrapper(std::type_index type,
                                   std::function<std::shared_ptr<ViewController>()> make,
                                   std::function<void(ViewController&)> update) {
  return ui::View(
      std::make_shared<const ViewControllerWrapperImpl>(type, std::move(make), std::move(update)));
}

}  // namespace platform::ui::controllers::detail
