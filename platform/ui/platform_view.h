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

#include <memory>
#include <optional>

#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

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
}  // namespace detail

template <class R>
struct PlatformViewContext {
  typename detail::CoordinatorOf<R>::Type& coordinator;
  const EnvironmentValues& environment;
};

template <class R>
class PlatformViewImpl final : public ViewImpl {
 public:
  using Coordinator = typename detail::CoordinatorOf<R>::Type;
  using Platform = typename R::PlatformView;
  struct Made {
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Platform> view;
  };

  explicit PlatformViewImpl(R representable) : representable_(std::move(representable)) {}
  std::string typeName() const override { return "PlatformView"; }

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
