#pragma once
// Owns the bridge of one hosted module's web view: builds the web context
// (configuration with the bootstrap script, test scripts, page request),
// gives the start script, and turns every message the script engine accepts
// into one call on its delegate. Main thread only.
//
// It is also where the page's own failures meet the module's waits: a load
// that failed or timed out, a web process that went away, a page that never
// signals bootstrap. Before the page signalled bootstrap they reach the
// delegate as a bootstrap failure, afterwards as a module error.

#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/foundation/json.h"
#include "Core/foundation/untyped_value.h"
#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/web_view_configuration_parameters.h"
#include "Core/web-bridge/web_view_script_engine.h"
#include "platform/http/url.h"
#include "platform/http/url_request.h"
#include "platform/web/web_view_configuration.h"
#include "public-api/capture_sdk_external_link_response.h"

namespace core {

// Called on the main thread, one message at a time. Bodies are as the page
// posted them, or none.
class CaptureSDKRunnerDelegate {
 public:
  virtual ~CaptureSDKRunnerDelegate() = default;
  virtual void didFailBootstrapping(std::optional<UntypedValue> error) = 0;
  virtual void didFinishModule(std::optional<UntypedValue> options) = 0;
  virtual void didError(std::optional<UntypedValue> error) = 0;
  virtual void didFailWithUnsupportedModule(std::optional<UntypedValue> error) = 0;
  virtual void didStartCrossDevice() {}
  virtual void didNavigateToExternalLink(const platform::URL& url, portica::LinkTarget target) = 0;
  virtual void didFinishBootstrapping() = 0;
  virtual void didTriggerExit() = 0;
  virtual void didSendAnalyticsV2(std::optional<UntypedValue> analyticsData) = 0;
  virtual void didReceiveOnMediaPayload(std::optional<UntypedValue> payload) = 0;
  virtual void didGenerateBiometricToken(const std::string& customerUserHash,
                                         const std::string& encryptedBiometricToken) = 0;
  virtual void didRequestBiometricToken(const std::string& customerUserHash) = 0;
  virtual void didReceivePermissionDenied(std::optional<UntypedValue> data) = 0;
};

class CaptureSDKRunner final : public WebViewScriptEngineDelegate,
                               public std::enable_shared_from_this<CaptureSDKRunner> {
 public:
  struct Context {
    platform::WebViewConfiguration configuration;
    platform::URLRequest request;
  };

  // Makes the runner the engine's delegate.
  static std::shared_ptr<CaptureSDKRunner> make(
      std::shared_ptr<const Logging> logger,
      std::shared_ptr<const CaptureSDKRequestBuilding> requestBuilder,
      std::shared_ptr<const CaptureSDKConfigProviding> configProvider,
      std::optional<bool> setAriaLabelToDataQa,
      std::optional<platform::URL> videoUrlForDocumentCaptureTests,
      std::shared_ptr<WebViewScriptEngine> webViewScriptEngine);

  void setDelegate(std::weak_ptr<CaptureSDKRunnerDelegate> delegate);
  WebViewScriptEngine& scriptEngine() { return *webViewScriptEngine_; }

  // None on failure, which the delegate has then heard of as a module error
  // (before this returns).
  std::optional<Context> buildWebContext(const WebViewConfigurationParameters& parameters);
  // None when the input cannot be written (nothing is logged).
  std::optional<std::string> startScript(const JSON& input) const;

  void webViewScriptEngineDidReceive(CaptureSDKCallback type,
                                     std::optional<UntypedValue> body) override;

  // A failure of the page that the page cannot report itself; `reason` is
  // what the error's message says. Before bootstrap was signalled it is a
  // bootstrap failure (the delegate's didFailBootstrapping, body
  // [{"message": reason}]), afterwards a module error (didError, body
  // [{"type": "exception", "message": reason}]).
  void reportPageFailure(const std::string& reason);
  // Whether the page posted "bootstrapComplete" or "bootstrapError" since
  // the last web context was built.
  bool bootstrapSignalled() const { return bootstrapSignalled_; }

 private:
  CaptureSDKRunner(std::shared_ptr<const Logging> logger,
                   std::shared_ptr<const CaptureSDKRequestBuilding> requestBuilder,
                   std::shared_ptr<const CaptureSDKConfigProviding> configProvider,
                   std::optional<bool> setAriaLabelToDataQa,
                   std::optional<platform::URL> videoUrlForDocumentCaptureTests,
                   std::shared_ptr<WebViewScriptEngine> webViewScriptEngine);

  // Throws the config provider's error.
  BridgeBootstrapVariant bootstrapFor(const WebViewConfigurationParameters& parameters) const;

  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const CaptureSDKRequestBuilding> requestBuilder_;
  std::shared_ptr<const CaptureSDKConfigProviding> captureWebSDKConfigProvider_;
  std::weak_ptr<CaptureSDKRunnerDelegate> delegate_;
  std::optional<bool> setAriaLabelToDataQa_;
  std::optional<platform::URL> videoUrlForDocumentCaptureTests_;
  std::shared_ptr<WebViewScriptEngine> webViewScriptEngine_;
  bool bootstrapSignalled_ = false;
};

}  // namespace core
