/*
 * Turns recorded changes into an evaluated, laid-out node tree. Setters and invalidations mark
 * what changed and queue one update on the main queue; the update runs rounds until nothing is
 * left. A round evaluates the changed nodes, lays out from the root, compares preferences, runs
 * the queued actions and then the appear handlers. Whatever those handlers change is picked up by
 * the next round. The pass number marks nodes already evaluated in a round, and the layout
 * generation sets one measuring run apart from the next.
 */
#include "platform/ui/view_tree.h"

#include <algorithm>
#include <cstdio>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/preference_modifiers.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {
namespace {

constexpr int kMaximumRounds = 16;

// Counts the ancestors, so the root has depth 0 and its children 1.
std::size_t depth(const Node& node) {
  std::size_t depth = 0;
  for (const Node* parent = node.parent(); parent != nullptr; parent = parent->parent()) ++depth;
  return depth;
}

// Reduces values in child order. A modifier that sets the key answers for its whole subtree, so
// the walk does not go below it; a modifier for another key is walked through like any other node.
void gatherPreference(const Node& node, const PreferenceKeyInfo& key, std::any& value) {
  for (const auto& child : node.children()) {
    const auto* preference = dynamic_cast<const PreferenceModifier*>(&child->impl());
    if (preference != nullptr && preference->key().key == key.key) {
      key.reduce(value, preference->value());
    } else {
      gatherPreference(*child, key, value);
    }
  }
}

// Kept on the handler's node between updates. Empty until the first comparison, so the first value
// counts as a change even if it equals the default.
struct LastPreference {
  std::optional<std::any> value;
};

}  // namespace

// Starts from the key's default and looks only below the node: a preference set by the node's own
// view is not included.
std::any preferenceValue(const Node& node, const PreferenceKeyInfo& key) {
  std::any value = key.defaultValue();
  gatherPreference(node, key, value);
  return value;
}

// The first update runs here and not in the constructor, because animations recorded in it call
// weak_from_this(), which gives an empty pointer until a shared_ptr owns the tree.
std::shared_ptr<ViewTree> ViewTree::make(View root, Options options) {
  if (!options.measurer) fatalError("A view tree needs a text measurer");
  std::shared_ptr<ViewTree> tree(new ViewTree(std::move(root), std::move(options)));
  tree->update();
  return tree;
}

ViewTree::ViewTree(View root, Options options)
    : rootView_(std::move(root)),
      size_(options.size),
      safeAreaInsets_(options.safeAreaInsets),
      environment_(std::move(options.environment)),
      measurer_(std::move(options.measurer)),
      clock_(options.clock ? std::move(options.clock) : mainLoopClock()) {}

ViewTree::~ViewTree() {
  // Disappearing views stop their tasks; the handlers of a tree that goes do
  // not run. Retired tasks are joined as the list goes.
  if (root_) {
    Evaluation evaluation(*this, ++pass_);
    root_->impl().disappear(*root_);
    evaluation.removeChildren(*root_);
    root_.reset();
  }
  afterUpdate_.clear();
}

Size ViewTree::sizeThatFits(ProposedSize proposal) {
  update();
  if (!root_) return {};
  // A pass and a generation of its own: sizes cached by the last layout are
  // for other offers, and the next layout measures afresh.
  Evaluation evaluation(*this, ++pass_);
  LayoutContext context(*this, *measurer_, ++layoutGeneration_, evaluation);
  return root_->sizeThatFits(proposal, context);
}

void ViewTree::setRoot(View root) {
  rootView_ = std::move(root);
  rootChanged_ = true;
  scheduleUpdate();
}

void ViewTree::setSize(Size size) {
  size_ = size;
  layoutNeeded_ = true;
  scheduleUpdate();
}

void ViewTree::setSafeAreaInsets(EdgeInsets insets) {
  safeAreaInsets_ = insets;
  layoutNeeded_ = true;
  scheduleUpdate();
}

// Handled as a root change, since a new environment can affect every view: the root is evaluated
// again, not just laid out.
void ViewTree::setEnvironment(EnvironmentValues environment) {
  environment_ = std::move(environment);
  rootChanged_ = true;
  scheduleUpdate();
}

void ViewTree::setNeedsLayout() {
  layoutNeeded_ = true;
  scheduleUpdate();
}

// Inside an update the nested update() returns at once, and a later round of the running one takes
// the new root.
void ViewTree::clear() {
  setRoot(EmptyView());
  update();
}

bool ViewTree::needsUpdate() const {
  return rootChanged_ || layoutNeeded_ || !invalidations_.empty() || !afterUpdate_.empty() ||
         !appeared_.empty();
}

// Copies the animation and completion of the current transaction now, because the evaluation that
// needs them usually runs later, when that transaction may be over.
void ViewTree::invalidate(const std::shared_ptr<NodeLink>& link) {
  Invalidation invalidation{link, std::nullopt, nullptr};
  if (auto* transaction = detail::currentTransaction()) {
    invalidation.animation = transaction->animation;
    invalidation.completion = transaction->completion;
    transaction->used = true;
  }
  invalidations_.push_back(std::move(invalidation));
  scheduleUpdate();
}

void ViewTree::scheduleUpdate() {
  // One queued update serves any number of changes. During an update nothing is queued, since its
  // loop checks needsUpdate() again after each round.
  if (updateScheduled_ || updating_) return;
  updateScheduled_ = true;
  mainQueue()->async([weak = weak_from_this()] {
    if (auto tree = weak.lock()) {
      // Cleared first so that a change after this update can queue another one.
      tree->updateScheduled_ = false;
      tree->update();
    }
  });
}

// Queueing an action does not schedule an update; it only makes needsUpdate() true.
void ViewTree::afterUpdate(std::function<void()> action) {
  afterUpdate_.push_back(std::move(action));
}

void ViewTree::mounted(Node& node) {
  appeared_.push_back(node.link());
}

void ViewTree::retire(std::unique_ptr<platform::Task<void>> task,
                      std::shared_ptr<std::atomic<bool>> finished) {
  retired_.push_back({std::move(task), std::move(finished)});
}

void ViewTree::update() {
  if (updating_) return;
  updating_ = true;
  hitRoundLimit_ = false;
  int round = 0;
  while (needsUpdate() && round < kMaximumRounds) {
    runRound();
    ++round;
  }
  // An update that found nothing to do, such as a queued one overtaken by a direct call, asks for
  // no redraw.
  if (round > 0) setNeedsDisplay();
  if (needsUpdate()) {
    hitRoundLimit_ = true;
    std::fprintf(stderr,
                 "warning: a view tree still changed after %d rounds of one update (a cycle of "
                 "preference or change handlers?); the rest waits for the next update\n",
                 kMaximumRounds);
  }
  // Dropping a task joins it, so only those whose body has flagged its end are dropped; the others
  // stay for a later update.
  std::erase_if(retired_, [](const RetiredTask& retired) { return retired.finished->load(); });
  updating_ = false;
}

void ViewTree::replaceRoot(Evaluation& evaluation) {
  rootChanged_ = false;
  // With the same view type the root node stays and only takes the new view, which preserves its
  // state. Another type needs a new node, and the old one must disappear before it is destroyed.
  if (root_ && root_->impl().type() != rootView_.impl().type()) {
    root_->impl().disappear(*root_);
    evaluation.removeChildren(*root_);
    root_.reset();
  }
  if (!root_) {
    root_ = std::make_unique<Node>("root", rootView_, nullptr, *this);
    mounted(*root_);
  } else {
    root_->setView(rootView_);
  }
  evaluation.evaluate(*root_);
}

void ViewTree::runRound() {
  Evaluation evaluation(*this, ++pass_);
  updateAnimation_.reset();
  if (rootChanged_) replaceRoot(evaluation);

  // Taken out of the member first: invalidations made while this round evaluates collect in the
  // emptied list and belong to the next round.
  auto invalidations = std::move(invalidations_);
  invalidations_.clear();
  std::vector<std::pair<std::size_t, Invalidation*>> ordered;
  for (auto& invalidation : invalidations) {
    if (invalidation.link->node)
      ordered.emplace_back(depth(*invalidation.link->node), &invalidation);
  }
  // Shallow nodes go first because evaluating one also evaluates what is below it. With a node at
  // depth 1 and its descendant at depth 3 both invalidated, the first evaluation covers both and
  // the second is skipped by its pass number.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::function<void()>*> completions;
  for (auto& [level, invalidation] : ordered) {
    Node* node = invalidation->link->node;
    if (invalidation->animation) {
      auto* completion = invalidation->completion.get();
      // Invalidations sharing one completion are recorded as a single animation, so three writes
      // in one transaction run it once. Those without a completion are recorded separately. This
      // comes before the skip below, so the completion still runs when the node was already
      // evaluated.
      if (std::find(completions.begin(), completions.end(), completion) == completions.end() ||
          completion == nullptr) {
        completions.push_back(completion);
        auto shared = invalidation->completion;
        recordAnimation(
            *invalidation->animation,
            shared ? std::function<void()>([shared] { (*shared)(); }) : std::function<void()>());
      }
    }
    // A node evaluated in this round already (below an invalidated one) or
    // gone meanwhile is not evaluated again.
    if (node == nullptr || invalidation->link->node == nullptr || node->evaluatedPass == pass_)
      continue;
    evaluation.animation = invalidation->animation;
    evaluation.evaluate(*node);
    evaluation.animation.reset();
  }

  layout(evaluation);
  runPreferenceHandlers();

  // Actions queued by these actions go into the emptied list and run in the next round.
  auto actions = std::move(afterUpdate_);
  afterUpdate_.clear();
  for (auto& action : actions) action();

  auto appeared = std::move(appeared_);
  appeared_.clear();
  for (const auto& link : appeared) {
    // An action run just before may have removed the node, so the link is checked again.
    if (link->node) link->node->impl().appear(*link->node);
  }
  applyAccessibilityFocusBindings(*this);
}

void ViewTree::layout(Evaluation& evaluation) {
  layoutNeeded_ = false;
  if (!root_) return;
  LayoutContext context(*this, *measurer_, ++layoutGeneration_, evaluation);
  // For a 390 by 844 tree with insets of 47 at the top and 34 at the bottom, the safe area starts
  // at y 47 and is 763 high. Insets larger than the tree give zero, not a negative size.
  const Rect safe{
      finiteLength(safeAreaInsets_.leading), finiteLength(safeAreaInsets_.top),
      std::max(0.0, finiteLength(size_.width) - finiteLength(safeAreaInsets_.horizontal())),
      std::max(0.0, finiteLength(size_.height) - finiteLength(safeAreaInsets_.vertical()))};
  const Size rootSize = root_->sizeThatFits(ProposedSize::of(safe.size()), context);
  // The root is centred in the safe area.
  const Rect frame{safe.x + (safe.width - rootSize.width) / 2,
                   safe.y + (safe.height - rootSize.height) / 2, rootSize.width, rootSize.height};
  // An inset is passed on only at edges the root reaches, with half a point of tolerance for
  // rounding. In the example above, a root 50 high sits at y 403.5 and gets neither the top nor
  // the bottom inset.
  const EdgeInsets outside{
      frame.minY() <= safe.minY() + 0.5 ? safeAreaInsets_.top : 0,
      frame.minX() <= safe.minX() + 0.5 ? safeAreaInsets_.leading : 0,
      frame.maxY() >= safe.maxY() - 0.5 ? safeAreaInsets_.bottom : 0,
      frame.maxX() >= safe.maxX() - 0.5 ? safeAreaInsets_.trailing : 0,
  };
  root_->place(frame, outside, context);
}

void ViewTree::runPreferenceHandlers() {
  if (!root_) return;
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (const auto* handler = dynamic_cast<const OnPreferenceChangeModifier*>(&node->impl())) {
      std::any value = preferenceValue(*node, handler->key());
      auto& last = node->retained<LastPreference>();
      if (!last.value || !handler->key().equal(*last.value, value)) {
        // Stored before the action runs, so the next round compares with this value and the
        // handler is not queued again unless it changes.
        last.value = value;
        afterUpdate([action = handler->action(), value] { action(value); });
      }
    }
    const auto& children = node->children();
    // Pushed in reverse so that the first child is popped first: handlers queue parent before
    // child and siblings in order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
}

void ViewTree::recordAnimation(const Animation& animation, std::function<void()> completion) {
  if (!updateAnimation_) updateAnimation_ = animation;
  const auto now = clock_->now();
  const auto total = animation.totalDuration();
  const std::uint64_t id = nextAnimationId_++;
  animations_.push_back({id,
                         {animation, now, total ? std::optional(now + *total) : std::nullopt},
                         std::move(completion)});
  // An animation that repeats forever has no end to schedule: it stays in the list and its
  // completion is not called.
  if (!total) return;
  // Captures the id, not a position, because entries move when earlier ones are erased.
  clock_->schedule(*total, [weak = weak_from_this(), id] {
    if (auto tree = weak.lock()) tree->endAnimation(id);
  });
}

void ViewTree::endAnimation(std::uint64_t id) {
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [id](const Recorded& recorded) { return recorded.id == id; });
  if (it == animations_.end()) return;
  auto completion = std::move(it->completion);
  // Erased before the completion runs, since the completion may record animations and change the
  // list.
  animations_.erase(it);
  if (completion) completion();
}

std::vector<ActiveAnimation> ViewTree::activeAnimations() const {
  std::vector<ActiveAnimation> active;
  for (const auto& recorded : animations_) active.push_back(recorded.active);
  return active;
}

}  // namespace platform::ui
