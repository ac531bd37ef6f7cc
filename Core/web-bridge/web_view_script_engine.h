#pragma once
// Builds the web view configuration of one page load (the bootstrap script
// and the kit's message handler) and receives what the page posts to that
// handler, handing each accepted message to its delegate. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/foundation/untyped_value.h"
#include "Core/web-bridge/bridge_bootstrap_variant.h"
#include "Core/web-bridge/capture_sdk_callback.h"
#include "Core/web-bridge/capture_sdk_script_builder.h"
#include "platform/web/web_view_configuration.h"
#include "platform/web/web_view_delegate.h"

namespace core {

class WebViewScriptEngineDelegate {
 public:
  virtual ~WebViewScriptEngineDelegate() = default;
  virtual void webViewScriptEngineDidReceive(CaptureSDKCallback type,
                                             std::optional<UntypedValue> body) = 0;
};

class WebViewScriptEngine {
 public:
  WebViewScriptEngine(std::shared_ptr<const Logging> logger,
                      std::shared_ptr<const CaptureSDKScriptBuilder> scriptBuilder);

  // "callbackHandler".
  const std::string& callbackHandler() const { return callbackHandler_; }
  const CaptureSDKScriptBuilder& scriptBuilder() const { return *scriptBuilder_; }
  void setDelegate(std::weak_ptr<WebViewScriptEngineDelegate> delegate);

  // A new configuration for one load of the bridge page at `bridgeOrigin`:
  // inline media, a data store that lives with the view, media streams, the
  // bootstrap script (document end, main frame only) and the message
  // handler. Starts a new nonce: envelopes of an earlier load are dropped
  // from now on. Throws the script builder's error.
  platform::WebViewConfiguration makeConfiguration(const BridgeBootstrapVariant& bootstrap,
                                                   const std::string& bridgeOrigin);

  // The web view's delegate asks about every posted message before anything
  // of its body is converted: only an object of the kit's handler with this
  // load's nonce is taken (the records are receiveBridgeMessage's). It then
  // hands over every message taken and every message the engine refused, on
  // the main thread.
  bool shouldReceive(const platform::PostedScriptMessage& posted) const;
  void didReceive(platform::ScriptMessage message);
  void didRefuse(const std::string& handlerName, platform::ScriptValueRefusal refusal);

 private:
  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const CaptureSDKScriptBuilder> scriptBuilder_;
  std::string callbackHandler_;
  std::weak_ptr<WebViewScriptEngineDelegate> delegate_;
  std::string nonce_;
};

}  // namespace core
