#pragma once
// Where a step or a module run comes from: a hosted module (name and version)
// or an external address.

#include <string>
#include <variant>

#include "platform/coding/coding_fwd.h"

namespace portica {

struct Module {
  struct Hosted {
    std::string module;
    std::string version;
    bool operator==(const Hosted&) const = default;
  };
  struct External {
    std::string url;
    bool operator==(const External&) const = default;
  };

  std::variant<Hosted, External> value;

  static Module hosted(std::string module, std::string version);
  static Module external(std::string url);

  // The module string of a hosted module, the address of an external one.
  const std::string& name() const;

  bool operator==(const Module&) const = default;

  // {"type": "hosted", "module": ..., "version": ...} or {"type": "external", "url": ...};
  // a hosted module read without "version" has version "1".
  void encode(platform::Encoder& encoder) const;
  static Module decode(const platform::Decoder& decoder);
};

}  // namespace portica
