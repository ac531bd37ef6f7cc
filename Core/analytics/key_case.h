#pragma once
// Conversion of keys between snake case and camel case, for the keys of a
// module's input handed to a hosted page and for native capture modules.

#include <string>
#include <string_view>

namespace core {

// "document_type" -> "documentType". Components split at every "_" (empty
// ones kept); the first non-empty component, and any component that follows
// a lone leading "_", stay as they are; each later one gets its first
// character upper-cased; an empty component gives "_". Text without "_"
// comes back unchanged; other letters are never changed ("DOC_TYPE" ->
// "DOCTYPE").
std::string camelCased(std::string_view text);

// "documentType" -> "document_type": "_" between a lower-case ASCII letter or
// digit and an upper-case one, then the whole text lower-cased.
std::string snakeCased(std::string_view text);

}  // namespace core
