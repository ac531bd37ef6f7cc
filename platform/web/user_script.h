#pragma once
// A script the web view injects into the pages it loads.

#include <string>

namespace platform {

enum class UserScriptInjectionTime {
  // Before the page's own scripts run; the document is still empty.
  atDocumentStart,
  // Once the document is parsed (subresources may still be loading).
  atDocumentEnd,
};

struct UserScript {
  std::string source;
  UserScriptInjectionTime injectionTime = UserScriptInjectionTime::atDocumentEnd;
  // False: every frame, iframes of other origins included.
  bool forMainFrameOnly = true;
};

}  // namespace platform
