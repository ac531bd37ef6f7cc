#include "Core/web-bridge/web_view_script_engine.h"

#include <utility>

#include "Core/web-bridge/bridge_message_receipt.h"
#include "Core/web-bridge/script_value_bridging.h"

namespace core {
namespace {

BridgeMessageError::Code bridgeMessageErrorCode(platform::ScriptValueRefusal refusal) {
  switch (refusal) {
    case platform::ScriptValueRefusal::cyclic:
      return BridgeMessageError::Code::cyclic;
    case platform::ScriptValueRefusal::tooDeep:
      return BridgeMessageError::Code::tooDeep;
    case platform::ScriptValueRefusal::tooLarge:
      return BridgeMessageError::Code::tooLarge;
    case platform::ScriptValueRefusal::notJSON:
      break;
  }
  return BridgeMessageError::Code::notJSON;
}

}  // namespace

WebViewScriptEngine::WebViewScriptEngine(
    std::shared_ptr<const Logging> logger,
    std::shared_ptr<const CaptureSDKScriptBuilder> scriptBuilder)
    : logger_(std::move(logger)),
      scriptBuilder_(std::move(scriptBuilder)),
      callbackHandler_(kCallbackHandlerName) {}

void WebViewScriptEngine::setDelegate(std::weak_ptr<WebViewScriptEngineDelegate> delegate) {
  delegate_ = std::move(delegate);
}

platform::WebViewConfiguration WebViewScriptEngine::makeConfiguration(
    const BridgeBootstrapVariant& bootstrap, const std::string& bridgeOrigin) {
  // From now on only the new load speaks for the module.
  nonce_ = makeBridgeNonce();
  platform::WebViewConfiguration configuration;
  configuration.allowsInlineMediaPlayback = true;
  configuration.nonPersistentDataStore = true;
  configuration.mediaStreamsEnabled = true;
  // The script holds the SDK token: a frame of another origin must not get
  // it, so it goes into the main frame only.
  configuration.userScripts.push_back(
      {scriptBuilder_->bootstrapScript(bootstrap, {bridgeOrigin, nonce_}),
       platform::UserScriptInjectionTime::atDocumentEnd, true});
  configuration.scriptMessageHandlerName = callbackHandler_;
  return configuration;
}

bool WebViewScriptEngine::shouldReceive(const platform::PostedScriptMessage& posted) const {
  // Each read is made only when the check before it passed; a longer text
  // is not the nonce.
  if (posted.handlerName() != callbackHandler_ || !posted.isObject()) {
    return admitsBridgeEnvelope(posted.handlerName(), false, nullptr, nonce_, *logger_);
  }
  const auto postedNonce = posted.textMember(kBridgeNonceKey, nonce_.size());
  return admitsBridgeEnvelope(posted.handlerName(), true, postedNonce ? &*postedNonce : nullptr,
                              nonce_, *logger_);
}

void WebViewScriptEngine::didReceive(platform::ScriptMessage message) {
  auto received = receiveBridgeMessage(message.handlerName, untypedValue(std::move(message.body)),
                                       nonce_, *logger_);
  if (!received) return;
  if (const auto delegate = delegate_.lock()) {
    delegate->webViewScriptEngineDidReceive(received->type, std::move(received->body));
  }
}

void WebViewScriptEngine::didRefuse(const std::string& handlerName,
                                    platform::ScriptValueRefusal refusal) {
  if (handlerName != callbackHandler_) {
    logger_->debug("CaptureSDK sent a message that iOS SDK does not support");
    return;
  }
  // The engine refused the value (a cycle, a function, nesting too deep), so
  // it is dropped as an envelope that does not parse; the error says which.
  logger_->error(std::make_exception_ptr(BridgeMessageError(bridgeMessageErrorCode(refusal))),
                 "Could not parse message from the CaptureSDK");
}

}  // namespace core
