#pragma once
// The animation player of media cards: the asset host's player page in a
// transparent web view, told to play or pause with the binding. The page is
// ours to embed, not to trust with anything: no bridge script, no message
// handler, no media permission; whatever it does (fails to load, navigates
// away, opens popups, throws) stays inside it.
//
//   View player = AnimationMediaContainer(isPaused, animation);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/animation.h"
#include "platform/http/url_request.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/state.h"
#include "platform/ui/view.h"
#include "platform/web/web_view.h"

namespace core {

// The request for the player page of the asset host at `assetHost`
// ("scheme://host[:port]"): "/lottie/1.0.0/index.html" with the query items
// path, theme, background and controls, in that order, and a 60 s limit.
// Nothing when the address does not make a URL.
std::optional<platform::URLRequest> animationPlayerRequest(const Animation& animation,
                                                           const std::string& assetHost);

// The web view a player stands for in the tree; the window shows the page
// over it.
class AnimationPageView final : public platform::ui::controllers::View {
 public:
  AnimationPageView(std::unique_ptr<platform::WebView> page, bool isPaused);
  ~AnimationPageView() override;

  platform::WebView& page() const { return *page_; }
  // Tells the page to play or pause ("play()" or "pause()"), now and again
  // once the page has loaded; the same word twice in a row is sent once.
  void send(bool isPaused);
  // The scripts sent so far, in order: each one a change.
  const std::vector<std::string>& sentScripts() const { return sent_; }

 private:
  class PageDelegate;

  std::shared_ptr<PageDelegate> delegate_;
  std::unique_ptr<platform::WebView> page_;
  std::vector<std::string> sent_;
};

struct AnimationMediaContainer {
  AnimationMediaContainer(platform::ui::Binding<bool> isPaused, Animation animation)
      : isPaused(std::move(isPaused)), animation(std::move(animation)) {}

  // Owned by the host; true while the animation is to stand still.
  platform::ui::Binding<bool> isPaused;
  Animation animation;

  // The platform view: made once per identity, told the binding's value at
  // every evaluation.
  struct Player {
    using PlatformView = AnimationPageView;

    platform::ui::Binding<bool> isPaused;
    Animation animation;

    // None without a display: the tree then shows nothing there.
    std::shared_ptr<AnimationPageView> makeView(
        platform::ui::PlatformViewContext<Player>& context) const;
    void updateView(AnimationPageView& view, platform::ui::PlatformViewContext<Player>&) const;
  };

  platform::ui::View body() const;
};

}  // namespace core
