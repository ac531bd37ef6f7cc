#pragma once

#include <string>

namespace lingoset {

// The translation source of a key tree. The tree hands it the full dotted key
// of every leaf it reads and passes the answer through unchanged; what a source
// answers for a key it holds no text for is its own affair.
class ModuleTranslationsProtocol {
 public:
  virtual ~ModuleTranslationsProtocol();

  virtual std::string getTranslation(const std::string& key) const = 0;
};

}  // namespace lingoset
