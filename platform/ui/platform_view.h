#pragma once
// Wraps a view of the platform (a web view, a text view) in the tree. The
// representable is a value describing it:
//
//   struct WebPlayer {
//     using PlatformView = WebViewHandle;          // what makeView returns
//     struct Coordinator { ... };                  // optional
//     Coordinator makeCoordinator() const;         // optional: made once
//     std::shared_ptr<PlatformView> makeView(PlatformViewContext<WebPlayer>& context) const;
//     void updateView(PlatformView& view, PlatformViewContext<WebPlayer>& context) const;
//     // optional; absent or nullopt: the offer (10 by 10 where absent)
//     std::optional<Size> sizeThatFits(ProposedSize proposal, PlatformView& view,
//                                      PlatformViewContext<WebPlayer>& context) const;
//   };
//   View player = PlatformViewWrapper(WebPlayer{...});
//
// The view and the coordinator are made once per identity; updateView runs
// right after makeView and again on every evaluation of the wrapper.
//
// A platform view that is a controller view is mounted where its node lies
// when the tree is a hosting controller's: at each layout of the tree it is
// among the hosting view's subviews with the node's frame (so it has that
// window, follows pushes, pops and presentations, and its responder chain
// runs through the hosting controller); it leaves when the node goes. In
// other trees it is made and kept but joins nothing. Either way it is an
// element of the accessibility tree, labelled by the modifiers around it.

#include <memory>
#include <optional>
#include <type_traits>

#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui::controllers {
class View;
}

namespace platform::ui {

struct NoCoordinator {};

namespace detail {
template <class R>
struct CoordinatorOf {
  using Type = NoCoordinator;
};
template <class R>
requires requires {
  typename R::Coordinator;
}
struct CoordinatorOf<R> {
  using Type = typename R::Coordinator;
};

// Where a mounted view went, so that it leaves the same host.
struct PlatformViewMount {
  std::weak_ptr<controllers::View> host;
};
// At a layout of the node: into the hosting view of the node's tree (once),
// at the node's frame.
void placePlatformView(const Node& node, const std::shared_ptr<controllers::View>& view,
                       PlatformViewMount& mount);
void unmountPlatformView(const std::shared_ptr<controllers::View>& view, PlatformViewMount& mount);
}  // namespace detail

// What every platform view's node is, whatever its representable.
class PlatformViewImplBase : public ViewImpl {
 public:
  std::string typeName() const override { return "PlatformView"; }
  // The controller view mounted for the node; nullptr when the platform view
  // is no controller view or none was made.
  virtual std::shared_ptr<controllers::View> mountedView(Node& node) const = 0;
};

// The painter's and hit testing's way from a node to its mounted view.
std::shared_ptr<controllers::View> mountedPlatformView(const Node& node);

template <class R>
struct PlatformViewContext {
  typename detail::CoordinatorOf<R>::Type& coordinator;
  const EnvironmentValues& environment;
};

template <class R>
class PlatformViewImpl final : public PlatformViewImplBase {
 public:
  using Coordinator = typename detail::CoordinatorOf<R>::Type;
  using Platform = typename R::PlatformView;
  static constexpr bool kMounts = std::is_base_of_v<controllers::View, Platform>;
  struct Made {
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Platform> view;
    detail::PlatformViewMount mount;
  };

  explicit PlatformViewImpl(R representable) : representable_(std::move(representable)) {}

  void evaluate(Node& node, Evaluation& /*evaluation*/) const override {
    auto& made = node.retained<Made>();
    if (!made.coordinator) {
      if constexpr (requires { representable_.makeCoordinator(); }) {
        made.coordinator = std::make_shared<Coordinator>(representable_.makeCoordinator());
      } else {
        made.coordinator = std::make_shared<Coordinator>();
      }
    }
    PlatformViewContext<R> context{*made.coordinator, node.environment()};
    if (!made.view) made.view = representable_.makeView(context);
    if (made.view) representable_.updateView(*made.view, context);
  }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& /*context*/) const override {
    auto& made = node.retained<Made>();
    if constexpr (requires(Platform & view, PlatformViewContext<R> & context) {
                    {
                      representable_.sizeThatFits(proposal, view, context)
                      } -> std::same_as<std::optional<Size>>;
                  }) {
      if (made.view && made.coordinator) {
        PlatformViewContext<R> context{*made.coordinator, node.environment()};
        if (auto size = representable_.sizeThatFits(proposal, *made.view, context)) return *size;
      }
    }
    return {proposal.width.value_or(kIdealShapeLength),
            proposal.height.value_or(kIdealShapeLength)};
  }

  void place(Node& node, LayoutContext& /*context*/) const override {
    if constexpr (kMounts) {
      auto& made = node.retained<Made>();
      if (made.view) detail::placePlatformView(node, made.view, made.mount);
    }
  }

  void disappear(Node& node) const override {
    if constexpr (kMounts) {
      auto& made = node.retained<Made>();
      if (made.view) detail::unmountPlatformView(made.view, made.mount);
    }
  }

  std::shared_ptr<controllers::View> mountedView(Node& node) const override {
    if constexpr (kMounts) {
      auto& made = node.retained<Made>();
      if (made.view && !made.mount.host.expired()) return made.view;
    }
    return nullptr;
  }

  // The platform view made for the node, for the window and tests.
  static std::shared_ptr<Platform> platformView(Node& node) { return node.retained<Made>().view; }

 private:
  R representable_;
};

template <class R>
View PlatformViewWrapper(R representable) {
  return View(std::make_shared<const PlatformViewImpl<R>>(std::move(representable)));
}

}  // namespace platform::ui
