/*
 * Turns a finished node tree into JSON text in one recursive, depth-first pass. `writeJson` builds
 * a `Writer` for a single run; `write` picks the form by node kind, and containers follow their
 * child links and call `write` again one level deeper. Everything is appended to one output
 * string. The state is only read, and must stay unchanged during the run because keys and string
 * values are views into its text buffer.
 */
#include <algorithm>
#include <charconv>

#include "platform/coding/encoding_state.h"

namespace platform::detail {

namespace {

class Writer {
 public:
  Writer(const EncodingState& state, OutputFormatting formatting)
      : state_(state),
        nodes_(state.nodes),
        pretty_(contains(formatting, OutputFormatting::prettyPrinted)),
        sorted_(contains(formatting, OutputFormatting::sortedKeys)),
        escapeSlashes_(!contains(formatting, OutputFormatting::withoutEscapingSlashes)) {}

  std::string run(NodeId root) {
    // A guess of 16 bytes a node to spare early regrowth; longer output still grows the string.
    out_.reserve(nodes_.size() * 16);
    write(nodes_[root], 0);
    return std::move(out_);
  }

 private:
  // `depth` counts the enclosing containers and matters only for indentation. Pretty printing an
  // object with member a holding [1] puts the key after 2 spaces, the 1 after 4, and the closing
  // bracket after 2 again.
  void write(const Node& node, int depth) {
    switch (node.kind) {
      case Node::Kind::empty:
        out_ += "{}";
        break;
      case Node::Kind::null:
        out_ += "null";
        break;
      case Node::Kind::boolean:
        out_ += node.boolean ? "true" : "false";
        break;
      case Node::Kind::integer:
        number(node.integer);
        break;
      case Node::Kind::unsignedInteger:
        number(node.unsignedInteger);
        break;
      // Shortest text that reads back exactly; an integral value gets no
      // fractional part.
      case Node::Kind::floating:
        number(node.floating);
        break;
      // Kept apart from `floating` so that the float overload picks the digits: 0.1f gives 0.1,
      // where widening it to double first would give 0.10000000149011612.
      case Node::Kind::singleFloat:
        number(node.singleFloat);
        break;
      case Node::Kind::string:
        string(state_.textOf(node.text));
        break;
      case Node::Kind::array:
        array(node, depth);
        break;
      case Node::Kind::object:
        object(node, depth);
        break;
    }
  }

  template <class N>
  void number(N value) {
    // Ample for 64-bit integers and for the shortest form of a double, so the result's error code
    // is not examined. NaN and infinities have to be refused earlier, since to_chars would spell
    // them as words.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
  }

  void newline(int depth) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  void array(const Node& node, int depth) {
    // Returns early so that an empty array stays [] on one line even when pretty printing.
    if (node.count == 0) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    for (NodeId id = node.first; id != Node::kNone; id = nodes_[id].next) {
      if (id != node.first) out_ += ',';
      if (pretty_) newline(depth + 1);
      write(nodes_[id], depth + 1);
    }
    if (pretty_) newline(depth);
    out_ += ']';
  }

  void object(const Node& node, int depth) {
    if (node.count == 0) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    const auto writeMember = [&](const Node& member) {
      if (!first) out_ += ',';
      first = false;
      if (pretty_) newline(depth + 1);
      string(state_.textOf(member.key));
      out_ += pretty_ ? " : " : ":";
      write(member, depth + 1);
    };
    if (sorted_) {
      // Sorts pointers, leaving the nodes and their links as they are. Keys compare by unsigned
      // byte before escaping, so "Z" comes before "a" and non-ASCII keys follow the ASCII ones.
      std::vector<const Node*> members;
      members.reserve(node.count);
      for (NodeId id = node.first; id != Node::kNone; id = nodes_[id].next) {
        members.push_back(&nodes_[id]);
      }
      std::sort(members.begin(), members.end(), [&](const Node* a, const Node* b) {
        return state_.textOf(a->key) < state_.textOf(b->key);
      });
      for (const Node* member : members) writeMember(*member);
    } else {
      for (NodeId id = node.first; id != Node::kNone; id = nodes_[id].next) {
        writeMember(nodes_[id]);
      }
    }
    if (pretty_) newline(depth);
    out_ += '}';
  }

  // Length of the valid UTF-8 sequence at `i`, or 0 when it is not one.
  static std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t length;
    std::uint32_t code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is refused without reading past it.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return 0;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    // The lead byte alone can't rule these out: E0 80 AF decodes to 0x2F, which fits in one byte,
    // ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000, beyond the last code point.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
  }

  void string(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (std::size_t i = 0; i < s.size();) {
      // Copy runs of plain ASCII in one go.
      std::size_t run = i;
      // A slash ends the run even when it needs no escaping; the switch below then decides how to
      // write it.
      while (run < s.size()) {
        const auto r = static_cast<unsigned char>(s[run]);
        if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\' || r == '/') break;
        ++run;
      }
      if (run > i) {
        out_.append(s.substr(i, run - i));
        i = run;
        continue;
      }
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x80) {
        // Text is written as UTF-8; a broken sequence becomes U+FFFD so the
        // output is always valid JSON.
        const std::size_t length = utf8Length(s, i);
        // Skips a single byte, so reading resumes at the very next one and valid text after the
        // fault is kept. A trailing E2 82 therefore gives two replacement characters.
        if (length == 0) {
          out_ += "\xEF\xBF\xBD";
          ++i;
        } else {
          out_.append(s.substr(i, length));
          i += length;
        }
        continue;
      }
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '/':
          if (escapeSlashes_) {
            out_ += "\\/";
          } else {
            out_ += '/';
          }
          break;
        default:
          if (c < 0x20) {
            out_ += "\\u00";
            out_ += kHex[c >> 4];
            out_ += kHex[c & 0x0F];
          } else {
            out_ += static_cast<char>(c);
          }
      }
      ++i;
    }
    out_ += '"';
  }

  const EncodingState& state_;
  const NodeArena& nodes_;
  bool pretty_;
  bool sorted_;
  bool escapeSlashes_;
  std::string out_;
};

}  // namespace

std::string writeJson(const EncodingState& state, NodeId root, OutputFormatting formatting) {
  return Writer(state, formatting).run(root);
}

}  // namespace platform::detail
