#pragma once
// A node of a doubly linked list. `next` owns the following node; `previous`
// is weak so that a list does not keep itself alive. Nodes live in
// shared_ptrs: make them with create() or list().

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace core {

template <class T>
class LinkedListNode : public std::enable_shared_from_this<LinkedListNode<T>> {
 public:
  using Node = std::shared_ptr<LinkedListNode>;

  static Node create(T value, Node next, Node previous) {
    return Node(new LinkedListNode(std::move(value), std::move(next), std::move(previous)));
  }

  // The list of the elements in order, or null for none.
  static Node list(const std::vector<T>& elements) {
    if (elements.empty()) return nullptr;
    Node head = create(elements.front(), nullptr, nullptr);
    for (std::size_t i = 1; i < elements.size(); ++i) head->append(elements[i]);
    return head;
  }

  T value;
  Node next;
  std::weak_ptr<LinkedListNode> previous;

  // The values after this node along `next`, this node's own excluded.
  std::vector<T> nextNodesAsArray() const {
    std::vector<T> values;
    for (const LinkedListNode* node = next.get(); node != nullptr; node = node->next.get()) {
      values.push_back(node->value);
    }
    return values;
  }

  // The node at the end of `next`; this node when it has no next.
  Node last() {
    Node node = this->shared_from_this();
    while (node->next) node = node->next;
    return node;
  }

  // Nodes from this one to the end, this one included.
  int count() const {
    int result = 1;
    for (const LinkedListNode* node = next.get(); node != nullptr; node = node->next.get()) {
      ++result;
    }
    return result;
  }

  void append(T element) { append(create(std::move(element), nullptr, nullptr)); }

  // Links `node` after the last node; the node's own `next` stays as it was.
  void append(const Node& node) {
    Node tail = last();
    node->previous = tail;
    tail->next = node;
  }

  Node moveNext() const { return next; }
  Node movePrevious() const { return previous.lock(); }

 private:
  LinkedListNode(T value, Node next, Node previous)
      : value(std::move(value)), next(std::move(next)), previous(previous) {}
};

}  // namespace core
