#pragma once
// The answer to a page's biometric token request: the script that settles
// the promise its request returned.

#include <string>

namespace core {

// "window.provideBiometricToken(<token as a JSON string>)". The token is
// written as a string literal (quotes, backslashes, slashes and control
// characters escaped, and the two line separators JSON allows raw but older
// script parsers do not), so no token can end the literal and run as script.
std::string provideBiometricTokenScript(const std::string& encryptedBiometricToken);

}  // namespace core
