#pragma once
// A web view delegate that records what the view tells it and answers
// navigation and permission questions as a test sets them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_view.h"

namespace platform::testing {

struct RecordedFailure {
  WebEngineError::Code code;
  std::string detail;
  bool provisional;
};

class RecordingWebViewDelegate : public WebViewDelegate {
 public:
  std::vector<ScriptMessage> messages;
  // What the delegate was asked about each message before its conversion:
  // whether it is an object, and its "secret" member.
  struct Offer {
    bool isObject;
    std::optional<std::string> secret;
  };
  std::vector<Offer> offers;
  std::vector<ScriptValueRefusal> refusals;
  std::vector<NavigationAction> navigations;
  std::vector<std::string> mainFrameDocuments;
  std::vector<int> finishedLoads;
  std::vector<RecordedFailure> failedLoads;
  int terminations = 0;
  std::vector<MediaCaptureRequest> permissionRequests;

  // Messages are taken only with this "secret" (of at most 32 characters),
  // when set.
  std::optional<std::string> requiredSecret;
  // Navigations whose target this refuses.
  std::function<bool(const std::string& targetURL)> refuseNavigation;
  // Main-frame documents whose address this refuses.
  std::function<bool(const std::string& url)> refuseMainFrameDocument;
  // How permission requests are answered; by default left to the test, which
  // finds the answer in pendingDecision.
  std::function<void(std::function<void(bool)>)> answerPermission;
  std::function<void(bool)> pendingDecision;
  // Runs after a failed load is recorded.
  std::function<void()> afterFailedLoad;

  bool webViewShouldReceiveScriptMessage(WebView&, const PostedScriptMessage& posted) override {
    offers.push_back({posted.isObject(), posted.textMember("secret", 32)});
    return !requiredSecret || offers.back().secret == requiredSecret;
  }
  void webViewDidReceiveScriptMessage(WebView&, ScriptMessage&& message) override {
    messages.push_back(std::move(message));
  }
  void webViewDidRefuseScriptMessage(WebView&, const std::string&,
                                     ScriptValueRefusal refusal) override {
    refusals.push_back(refusal);
  }
  bool webViewShouldAllowNavigation(WebView&, const NavigationAction& action) override {
    navigations.push_back(action);
    return !(refuseNavigation && refuseNavigation(action.targetURL));
  }
  bool webViewShouldShowMainFrameDocument(WebView&, const std::string& url,
                                          int httpStatusCode) override {
    mainFrameDocuments.push_back(url + " " + std::to_string(httpStatusCode));
    return !(refuseMainFrameDocument && refuseMainFrameDocument(url));
  }
  void webViewDidFinishLoad(WebView&, int status) override { finishedLoads.push_back(status); }
  void webViewDidFailLoad(WebView&, const WebEngineError& error, bool provisional) override {
    failedLoads.push_back({error.code(), error.what(), provisional});
    if (afterFailedLoad) afterFailedLoad();
  }
  void webViewWebProcessDidTerminate(WebView&) override { ++terminations; }
  void webViewRequestMediaCapturePermission(WebView&, const MediaCaptureRequest& request,
                                            std::function<void(bool)> decide) override {
    permissionRequests.push_back(request);
    if (answerPermission) {
      answerPermission(std::move(decide));
    } else {
      pendingDecision = std::move(decide);
    }
  }

  size_t loadsEnded() const { return finishedLoads.size() + failedLoads.size(); }
};

}  // namespace platform::testing
