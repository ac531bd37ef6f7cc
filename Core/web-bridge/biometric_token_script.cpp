/*
 * Builds the script by setting the token's string literal into a fixed call.
 */
#include "Core/web-bridge/biometric_token_script.h"

#include <exception>

#include "Core/web-bridge/javascript_literal.h"

namespace core {

std::string provideBiometricTokenScript(const std::string& encryptedBiometricToken) {
  std::string literal;
  try {
    literal = javaScriptStringLiteral(encryptedBiometricToken);
  } catch (const std::exception&) {
    // Keeps the script a complete call when the literal cannot be made.
    literal = "\"\"";
  }
  return "window.provideBiometricToken(" + literal + ")";
}

}  // namespace core
