#include "translation-keys/node.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lingoset {

namespace {

// One leaf lookup: a node for the leaf's segment under the node that was read,
// dropped as soon as the text is back.
class Leaf final : public Node {
 public:
  Leaf(std::string segment, std::shared_ptr<const Node> parent)
      : Node(std::move(parent)), segment_(std::move(segment)) {}

  std::string node() const override { return segment_; }

  using Node::translation;

 private:
  std::string segment_;
};

// A chain without a source can only be built around the public interface, so
// reaching one is a programming error, not a run-time condition.
[[noreturn]] void violatedPrecondition(const std::string& message) {
  std::fprintf(stderr, "lingoset: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

Node::Node(std::shared_ptr<const Node> parent) : parent_(std::move(parent)) {}

Node::~Node() {
  // Release the ancestors one after another rather than one inside the other:
  // an ancestor whose last owner is this loop finds its own parent still held
  // here, so its destructor stops at once, and a chain of any length is freed
  // without nested destruction.
  std::shared_ptr<const Node> ancestor = std::move(parent_);
  while (ancestor && ancestor.use_count() == 1) {
    std::shared_ptr<const Node> next = ancestor->parent_;
    ancestor.reset();
    ancestor = std::move(next);
  }
}

std::string Node::node() const {
  return {};
}

std::shared_ptr<ModuleTranslationsProtocol> Node::module() const {
  return nullptr;
}

std::string Node::leaf(std::string segment) const {
  const Leaf leaf(std::move(segment), shared_from_this());
  return leaf.translation();
}

std::string Node::translation() const {
  const std::shared_ptr<ModuleTranslationsProtocol> source = resolveModule();
  return source->getTranslation(keyPath());
}

std::shared_ptr<ModuleTranslationsProtocol> Node::resolveModule() const {
  for (const Node* current = this; current != nullptr; current = current->parent_.get()) {
    if (std::shared_ptr<ModuleTranslationsProtocol> source = current->module()) {
      return source;
    }
  }
  violatedPrecondition("no translation source above the key \"" + keyPath() +
                       "\": key objects must be reached from a root");
}

std::string Node::keyPath() const {
  std::vector<std::string> segments;
  for (const Node* current = this; current != nullptr; current = current->parent_.get()) {
    segments.push_back(current->node());
  }
  std::string path;
  for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
    if (segment != segments.rbegin()) {
      path += '.';
    }
    path += *segment;
  }
  return path;
}

std::shared_ptr<ModuleTranslationsProtocol> Node::requireSource(
    std::shared_ptr<ModuleTranslationsProtocol> source, const char* root) {
  if (!source) {
    throw std::invalid_argument(std::string(root) + " needs a translation source");
  }
  return source;
}

}  // namespace lingoset
