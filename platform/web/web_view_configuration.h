#pragma once
// What a web view is made with. The defaults are a plain browser view: the
// bridge of a hosted module turns on what it needs.

#include <optional>
#include <string>
#include <vector>

#include "platform/web/user_script.h"

namespace platform {

struct WebViewConfiguration {
  // Video plays inside the page rather than only in full screen.
  bool allowsInlineMediaPlayback = false;
  // Media starts playing only after a user gesture.
  bool mediaPlaybackRequiresUserAction = true;
  // Cookies, storage and cache live only as long as the view.
  bool nonPersistentDataStore = false;
  // The page may ask for the camera and the microphone (getUserMedia); every
  // request goes to the view's delegate.
  bool mediaStreamsEnabled = false;
  // Tests: a synthetic camera and microphone stand in for real devices.
  bool mockCaptureDevices = false;
  // Injected in this order (for one injection time).
  std::vector<UserScript> userScripts;
  // Gives the page window.webkit.messageHandlers.<name>.postMessage.
  std::optional<std::string> scriptMessageHandlerName;
  // The view paints no background of its own: whatever lies behind it shows
  // through wherever the page draws nothing (the page's own background
  // still paints).
  bool transparentBackground = false;
};

}  // namespace platform
