#pragma once

#include <memory>
#include <string>

#include "translation-keys/module_translations_protocol.h"

namespace lingoset {

// The base of every translation-key class. A node holds its parent, so a node
// that a caller keeps keeps its whole chain up to the root, and the root's
// source, alive. Key objects are immutable and cache nothing: every read
// builds its chain and key anew and asks the source afresh.
//
// Nodes live in std::shared_ptr: a root is made by its create() and every
// other node by a getter of its parent.
class Node : public std::enable_shared_from_this<Node> {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  // The node's own key segment.
  virtual std::string node() const;

  // The translation source held by this very node: only roots hold one.
  virtual std::shared_ptr<ModuleTranslationsProtocol> module() const;

 protected:
  explicit Node(std::shared_ptr<const Node> parent);

  // A new instance of an inner node's class under this node.
  template <class Child>
  std::shared_ptr<Child> child() const {
    return std::shared_ptr<Child>(new Child(shared_from_this()));
  }

  // The source's text for this node's key path followed by "." and `segment`.
  std::string leaf(std::string segment) const;

  // The source's text for this node's key path.
  std::string translation() const;

  // The source of the root this node hangs from.
  std::shared_ptr<ModuleTranslationsProtocol> resolveModule() const;

  // The segments from the root down to this node, joined by ".".
  std::string keyPath() const;

  // A root's source, which may not be missing; `root` names the root class.
  static std::shared_ptr<ModuleTranslationsProtocol> requireSource(
      std::shared_ptr<ModuleTranslationsProtocol> source, const char* root);

 private:
  std::shared_ptr<const Node> parent_;
};

}  // namespace lingoset
