#pragma once
// The JavaScript the kit puts into a hosted module's page: the bootstrap
// script, injected once the document has loaded, which wires the page's
// callbacks to the kit's message handler and bootstraps the page's SDK with
// the payload; and the one-line start script.
//
// The bootstrap script runs only when the page's origin is the bridge page's
// (it holds the SDK token) and adds the load's nonce, kept in its closure, to
// every envelope it posts. When the page offers no bridge to wire, it posts a
// "bootstrapError" itself, so that the kit's wait ends.

#include <stdexcept>
#include <string>

#include "Core/foundation/json.h"
#include "Core/web-bridge/bridge_bootstrap_variant.h"

namespace core {

class CaptureSDKScriptBuilder {
 public:
  class CaptureSDKScriptError : public std::runtime_error {
   public:
    enum class Code { configDecodingFailed, inputDecodingFailed };
    explicit CaptureSDKScriptError(Code code);
    Code code() const { return code_; }

   private:
    Code code_;
  };

  // Where and with what one page load may speak to the kit.
  struct PageGuard {
    // The bridge page's origin ("http://127.0.0.1:8080"): the script does
    // nothing in a document of another origin.
    std::string origin;
    // The load's nonce (makeBridgeNonce()).
    std::string nonce;
  };

  virtual ~CaptureSDKScriptBuilder() = default;

  // Throws the encoder's error, or configDecodingFailed.
  virtual std::string bootstrapScript(const BridgeBootstrapVariant& bootstrap,
                                      const PageGuard& guard) const;
  // "window.bridge.sdk.start(<input, camel-cased keys>);". Throws the
  // encoder's error, or inputDecodingFailed.
  virtual std::string startScript(const JSON& input) const;
};

}  // namespace core
