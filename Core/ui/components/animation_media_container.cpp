#include "Core/ui/components/animation_media_container.h"

#include <chrono>

#include "Core/configuration/content_host.h"
#include "Core/foundation/test_configuration.h"
#include "platform/http/url.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr const char* kPlayerPagePath = "/lottie/1.0.0/index.html";
constexpr std::chrono::seconds kPlayerPageLoadLimit{60};

std::string scriptFor(bool isPaused) {
  return isPaused ? "pause()" : "play()";
}

}  // namespace

std::optional<platform::URLRequest> animationPlayerRequest(const Animation& animation,
                                                           const std::string& assetHost) {
  const auto page = platform::URL::fromString(assetHost + kPlayerPagePath);
  if (!page) return std::nullopt;
  auto components = platform::URLComponents::fromURL(*page);
  // The path goes into one query value, encoded there: whatever it holds
  // ("&", "#", "?"...) cannot add items or end the query.
  components.queryItems = {
      {"path", assetHost + "/lottie/" + animation.path},
      {"theme", animation.themeMode == portica::ThemeMode::light ? "light" : "dark"},
      {"background", std::string(platform::rawValue(animation.background))},
      {"controls", "false"},
  };
  const auto url = components.url();
  if (!url) return std::nullopt;
  platform::URLRequest request(*url);
  request.cachePolicy = platform::URLRequestCachePolicy::useProtocolCachePolicy;
  request.timeoutInterval = kPlayerPageLoadLimit;
  return request;
}

// Sends the current state again once the page has loaded: what was sent
// while it loaded went to the page before it, and the player starts playing
// by itself.
class AnimationPageView::PageDelegate final : public platform::WebViewDelegate {
 public:
  explicit PageDelegate(bool isPaused) : isPaused(isPaused) {}

  void webViewDidFinishLoad(platform::WebView& page, int /*httpStatusCode*/) override {
    page.evaluateJavaScript(scriptFor(isPaused), {});
  }

  bool isPaused;
};

AnimationPageView::AnimationPageView(std::unique_ptr<platform::WebView> page, bool isPaused)
    : delegate_(std::make_shared<PageDelegate>(isPaused)), page_(std::move(page)) {
  page_->setDelegate(delegate_);
}

AnimationPageView::~AnimationPageView() = default;

void AnimationPageView::send(bool isPaused) {
  delegate_->isPaused = isPaused;
  // Every evaluation sends: only a change reaches the page again.
  if (!sent_.empty() && sent_.back() == scriptFor(isPaused)) return;
  sent_.push_back(scriptFor(isPaused));
  // No completion: a call the page cannot take (still loading, no player,
  // a throwing player) changes nothing for us.
  page_->evaluateJavaScript(sent_.back(), {});
}

std::shared_ptr<AnimationPageView> AnimationMediaContainer::Player::makeView(
    ui::PlatformViewContext<Player>&) const {
  platform::WebViewConfiguration configuration;
  configuration.transparentBackground = true;
  std::unique_ptr<platform::WebView> page;
  try {
    page = platform::WebView::make(configuration);
  } catch (const platform::WebEngineError&) {
    return nullptr;
  }
  auto view = std::make_shared<AnimationPageView>(std::move(page), isPaused.get());
  view->page().setPlacement(view);
  // Test runs make no request; the page stays empty.
  if (isRunningWithTestConfiguration()) return view;
  const auto assetHost = contentHostAddress();
  if (!assetHost) return view;
  if (const auto request = animationPlayerRequest(animation, *assetHost)) {
    view->page().load(*request);
  }
  return view;
}

void AnimationMediaContainer::Player::updateView(AnimationPageView& view,
                                                 ui::PlatformViewContext<Player>&) const {
  view.send(isPaused.get());
}

ui::View AnimationMediaContainer::body() const {
  // The page is a picture to a screen reader: the host labels it.
  return ui::PlatformViewWrapper(Player{isPaused, animation}).accessibilityHidden(true);
}

}  // namespace core
