/*
 * Opens web addresses through one process-wide launcher that can be replaced. The action from
 * system() checks the address first, then calls the current launcher and reports failure as
 * discarded. setURLLauncher returns the previous launcher, so a caller can put it back.
 */
#include "platform/ui/open_url_action.h"

#include <gio/gio.h>

#include <mutex>

namespace platform::ui {
namespace {

bool launchWithDesktop(const std::string& url) {
  GError* error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}

std::mutex launcherMutex;
std::function<bool(const std::string&)>& launcher() {
  // Never deleted, so it can still be used while statics are destroyed at exit.
  static auto* current = new std::function<bool(const std::string&)>(launchWithDesktop);
  return *current;
}

// Only web addresses leave the kit: another scheme could start a local
// program or read a local file.
bool isWebURL(const std::string& url) {
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  if (scheme == nullptr) return false;
  // Folded to lower case so that "HTTP" passes too.
  gchar* folded = g_ascii_strdown(scheme, -1);
  const std::string name(folded);
  g_free(folded);
  g_free(scheme);
  if (name != "http" && name != "https") return false;
  // It must parse as a URI with a host.
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  const bool hasHost = host != nullptr && host[0] != '\0';
  g_uri_unref(uri);
  return hasHost;
}

}  // namespace

OpenURLAction OpenURLAction::system() {
  return OpenURLAction([](const std::string& url) {
    if (!isWebURL(url)) return Result::discarded;
    std::function<bool(const std::string&)> launch;
    {
      std::lock_guard lock(launcherMutex);
      // Copied so that the lock is not held during the launch; a launcher may then call
      // setURLLauncher without deadlock.
      launch = launcher();
    }
    return launch(url) ? Result::systemAction : Result::discarded;
  });
}

std::function<bool(const std::string& url)> setURLLauncher(
    std::function<bool(const std::string& url)> replacement) {
  std::lock_guard lock(launcherMutex);
  auto previous = std::move(launcher());
  // An empty replacement brings back the desktop launcher.
  launcher() = replacement ? std::move(replacement) : launchWithDesktop;
  return previous;
}

}  // namespace platform::ui
