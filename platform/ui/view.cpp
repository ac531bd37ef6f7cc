/*
 * Supplies the two basic kinds of view, the empty one and the one wrapping a component's body, and
 * the defaults other view implementations inherit. A component's body is stored as a closure and
 * runs only when its node is evaluated; the view it returns becomes the node's single child. Size,
 * guides and baseline are then answered by asking the first child, so a wrapper that overrides
 * nothing measures like its content.
 */
#include "platform/ui/view.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/state.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {
namespace {

// Says it expands but inherits the expand that appends nothing, so expanding it yields no views.
class EmptyViewImpl final : public ViewImpl {
 public:
  std::string typeName() const override { return "EmptyView"; }
  bool expands() const override { return true; }
};

class ComponentViewImpl final : public SingleChildViewImpl {
 public:
  ComponentViewImpl(std::type_index type, std::string typeName, std::function<View()> body)
      : type_(type), typeName_(std::move(typeName)), body_(std::move(body)) {}

  std::string typeName() const override { return typeName_; }
  std::type_index type() const override { return type_; }
  void evaluate(Node& node, Evaluation& evaluation) const override {
    View body = detail::evaluateBody(node, body_);
    evaluation.setChild(node, body);
  }

 private:
  std::type_index type_;
  std::string typeName_;
  std::function<View()> body_;
};

}  // namespace

namespace detail {

std::shared_ptr<const ViewImpl> makeComponentView(std::type_index type, std::string typeName,
                                                  std::function<View()> body) {
  return std::make_shared<ComponentViewImpl>(type, std::move(typeName), std::move(body));
}

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails. The copy is made before the free, as the
  // buffer comes from malloc and belongs to the caller; freeing null does nothing.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Screens and tests name a component by its own name, not its namespaces.
  const auto colon = name.rfind("::");
  // "platform::ui::Greeting" has its last "::" at 12, so the name starts at 14: "Greeting".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace detail

View::View() : impl_(EmptyView().shared()) {}

View::View(std::shared_ptr<const ViewImpl> impl) : impl_(std::move(impl)) {}

View EmptyView() {
  // Allocated once and never destroyed, so default-made views stay valid even while other statics
  // are torn down.
  static const auto* empty = new std::shared_ptr<const ViewImpl>(std::make_shared<EmptyViewImpl>());
  return View(*empty);
}

// A view without children drops those an earlier evaluation left under the node.
void ViewImpl::evaluate(Node& node, Evaluation& evaluation) const {
  evaluation.removeChildren(node);
}

void ViewImpl::expand(const std::string& /*keyPrefix*/, std::vector<KeyedView>& /*out*/) const {}

Size ViewImpl::sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const {
  Node* child = node.child(0);
  return child ? child->sizeThatFits(proposal, context) : Size{};
}

// Each child gets the node's whole frame, so several children would overlap.
void ViewImpl::place(Node& node, LayoutContext& context) const {
  for (const auto& child : node.children()) node.placeChild(*child, node.frame(), context);
}

std::optional<double> SingleChildViewImpl::explicitGuide(Node& node, HorizontalAlignment guide,
                                                         Size size, LayoutContext& context) const {
  Node* child = node.child(0);
  return child ? child->impl().explicitGuide(*child, guide, size, context) : std::nullopt;
}

std::optional<double> SingleChildViewImpl::explicitGuide(Node& node, VerticalAlignment guide,
                                                         Size size, LayoutContext& context) const {
  Node* child = node.child(0);
  return child ? child->impl().explicitGuide(*child, guide, size, context) : std::nullopt;
}

// Without a child the baseline is the bottom edge: a height of 20 gives 20.
double ViewImpl::firstBaseline(Node& node, Size size, LayoutContext& context) const {
  Node* child = node.child(0);
  return child ? child->guide(VerticalAlignment::firstTextBaseline, size, context) : size.height;
}

}  // namespace platform::ui
