// The animation player in the real engine against the local service's
// player page: the page's request, the state the page is told (also when it
// was changed while the page loaded), misbehaving pages, a test run's
// empty page and an asset host that is no address.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/animation_media_container.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/web/web_view.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

namespace ui = platform::ui;
using std::chrono::seconds;

// Only a guard against a hang: each wait normally ends within a second.
constexpr seconds kEngineGuard{20};
const std::string kPlayerPage = "/lottie/1.0.0/index.html";

bool waitFor(const std::function<bool()>& predicate) {
  return platform::MainQueue::runUntil(predicate, kEngineGuard);
}

// The script's value as JSON text; nullopt when it failed or gave nothing.
std::optional<std::string> pageJSON(platform::WebView& page, const std::string& script) {
  std::optional<std::string> text;
  bool answered = false;
  page.evaluateJavaScript(
      "JSON.stringify(" + script + ")", [&](platform::WebView::EvaluationResult result) {
        answered = true;
        if (auto* value = std::get_if<std::optional<platform::ScriptValue>>(&result)) {
          if (*value && (*value)->get<std::string>()) {
            text = *(*value)->get<std::string>();
          }
        }
      });
  platform::MainQueue::runUntil([&] { return answered; }, kEngineGuard);
  return text;
}

// What the player page recorded; nullopt before it has loaded.
std::optional<std::string> pageCalls(platform::WebView& page) {
  return pageJSON(page, "window.sandbox ? window.sandbox.calls : undefined");
}

bool pageCallsBecome(platform::WebView& page, const std::string& expected) {
  return waitFor([&] { return pageCalls(page) == expected; });
}

// The player under a host that owns the flag.
struct Host {
  Animation animation;
  bool startsPaused;
  std::shared_ptr<std::optional<ui::State<bool>>> paused;
  ui::View body() const {
    auto state = ui::useState(startsPaused);
    *paused = state;
    return ui::View(AnimationMediaContainer(state.binding(), animation)).frame(390, 200);
  }
};

Animation animationAt(std::string path, portica::ThemeMode mode = portica::ThemeMode::dark,
                      Background background = Background::transparent) {
  return Animation(std::move(path), mode, background, PlayPauseButtonVisibility::immediate(),
                   std::nullopt);
}

struct Player {
  explicit Player(Animation animation, bool startsPaused = false)
      : paused(std::make_shared<std::optional<ui::State<bool>>>()),
        tree(Host{std::move(animation), startsPaused, paused}) {}

  AnimationPageView& view() const {
    ui::Node* node = ui::testing::findFirst(tree.root(), "PlatformView");
    EXPECT_NE(node, nullptr);
    auto made = ui::PlatformViewImpl<AnimationMediaContainer::Player>::platformView(*node);
    EXPECT_NE(made, nullptr);
    return *made;
  }
  void setPaused(bool value) {
    (*paused)->set(value);
    tree.tree->update();
  }

  std::shared_ptr<std::optional<ui::State<bool>>> paused;
  ui::testing::TestTree tree;
};

class AnimationPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    ::setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KIT_CONTENT_HOST_URL");
    // Let the engine's last callbacks run before the service goes.
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
  }

  sandbox::SandboxService service;
};

struct RequestRow {
  std::string name;
  std::string path;
  portica::ThemeMode mode;
  Background background;
  std::string theme;
  std::string backdrop;
};

class AnimationPlayerRequestTest : public AnimationPlayerTest,
                                   public ::testing::WithParamInterface<RequestRow> {};

// The page gets exactly the four items, the path whole in its own value,
// however it is written.
TEST_P(AnimationPlayerRequestTest, ThePageIsAskedForOnceWithTheAnimationsItems) {
  const RequestRow& row = GetParam();
  {
    Player player(animationAt(row.path, row.mode, row.background));
    platform::WebView& page = player.view().page();
    const auto expected =
        animationPlayerRequest(animationAt(row.path, row.mode, row.background), service.baseURL());
    ASSERT_TRUE(expected);
    EXPECT_EQ(page.url(), expected->url.absoluteString());

    ASSERT_TRUE(waitFor([&] { return pageCalls(page).has_value(); }));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kPlayerPage);
    EXPECT_EQ(requests[0].query, (std::map<std::string, std::string>{
                                     {"path", service.baseURL() + "/lottie/" + row.path},
                                     {"theme", row.theme},
                                     {"background", row.backdrop},
                                     {"controls", "false"}}));
    // The page read the same.
    EXPECT_EQ(pageJSON(page, "window.sandbox.query.path"),
              "\"" + service.baseURL() + "/lottie/" + row.path + "\"");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationPlayerRequestTest,
    ::testing::Values(RequestRow{"DarkAndTransparent", "welcome.json", portica::ThemeMode::dark,
                                 Background::transparent, "dark", "transparent"},
                      RequestRow{"LightAndOpaque", "welcome.json", portica::ThemeMode::light,
                                 Background::opaque, "light", "opaque"},
                      RequestRow{"APathWithASpace", "id card.json", portica::ThemeMode::dark,
                                 Background::transparent, "dark", "transparent"},
                      RequestRow{"APathWithAnAmpersandAndAHash", "a.json&theme=light#top",
                                 portica::ThemeMode::dark, Background::transparent, "dark",
                                 "transparent"},
                      RequestRow{"ANonASCIIPath", "f\xC3\xBChrerschein/\xE8\xBA\xAB.json",
                                 portica::ThemeMode::light, Background::transparent, "light",
                                 "transparent"}),
    kit::testing::RowName());

struct StateRow {
  std::string name;
  bool startsPaused;
  std::string first;
  std::string toggled;
};

class AnimationPlayerStateTest : public AnimationPlayerTest,
                                 public ::testing::WithParamInterface<StateRow> {};

// The first script goes out at once, before the page is there; once it has
// loaded the page is told the state again, and each toggle after that.
TEST_P(AnimationPlayerStateTest, ThePageIsToldTheStateOnceLoadedAndEachToggle) {
  const StateRow& row = GetParam();
  Player player(animationAt("welcome.json"), row.startsPaused);
  AnimationPageView& view = player.view();
  EXPECT_EQ(view.sentScripts(), std::vector<std::string>{row.first});

  ASSERT_TRUE(pageCallsBecome(view.page(), "[\"" + row.first + "\"]"));
  EXPECT_EQ(pageJSON(view.page(), "window.sandbox.playing"), row.startsPaused ? "false" : "true");

  player.setPaused(!row.startsPaused);
  EXPECT_TRUE(pageCallsBecome(view.page(), "[\"" + row.first + "\",\"" + row.toggled + "\"]"));
  EXPECT_EQ(pageJSON(view.page(), "window.sandbox.playing"), row.startsPaused ? "true" : "false");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationPlayerStateTest,
                         ::testing::Values(StateRow{"Playing", false, "play()", "pause()"},
                                           StateRow{"Paused", true, "pause()", "play()"}),
                         kit::testing::RowName());

// A toggle made while the page loads reaches only the page before it: the
// state sent once the page is there is the one that holds.
TEST_F(AnimationPlayerTest, AToggleWhileThePageLoadsHoldsOnceItHasLoaded) {
  Player player(animationAt("welcome.json"));
  AnimationPageView& view = player.view();
  player.setPaused(true);
  EXPECT_EQ(view.sentScripts(), (std::vector<std::string>{"play()", "pause()"}));

  ASSERT_TRUE(pageCallsBecome(view.page(), "[\"pause()\"]"));
  EXPECT_EQ(pageJSON(view.page(), "window.sandbox.playing"), "false");
}

// Whatever the page does, the player stays and keeps sending.
TEST_F(AnimationPlayerTest, AMisbehavingPageChangesNothingForThePlayer) {
  {
    service.script("GET", kPlayerPage, {{404, "missing"}});
    Player missing(animationAt("welcome.json"));
    AnimationPageView& view = missing.view();
    ASSERT_TRUE(waitFor([&] { return service.requests(kPlayerPage).size() == 1; }));
    missing.setPaused(true);
    EXPECT_EQ(&missing.view(), &view);
    EXPECT_EQ(view.sentScripts().back(), "pause()");
  }
  service.script("GET", kPlayerPage, {sandbox::ScriptedResponse::builtInAnswer()});
  Player player(animationAt("welcome.json"));
  AnimationPageView& view = player.view();
  platform::WebView& page = view.page();
  ASSERT_TRUE(pageCallsBecome(page, "[\"play()\"]"));

  // A popup opens nothing; a throwing player is not our concern.
  EXPECT_EQ(pageJSON(page, "window.open('/elsewhere') === null"), "true");
  ASSERT_EQ(pageJSON(page, "(window.play = () => { throw new Error('broken'); }, true)"), "true");
  player.setPaused(true);
  player.setPaused(false);
  EXPECT_TRUE(pageCallsBecome(page, "[\"play()\",\"pause()\"]"));

  // The page leaves for another: no load of ours, nothing told again.
  const std::string elsewhere = service.baseURL() + "/capture/bridge/4.6.0/plain.html";
  ASSERT_TRUE(pageJSON(page, "(location.href = '" + elsewhere + "', true)"));
  ASSERT_TRUE(waitFor([&] { return page.url() == elsewhere; }));
  player.setPaused(true);
  EXPECT_EQ(&player.view(), &view);
  EXPECT_EQ(view.sentScripts().back(), "pause()");
  EXPECT_EQ(service.requests(kPlayerPage).size(), 2u);
}

// Under a test run the page stays empty, yet each update still runs its
// script in it. The flag is read once per process: the check runs in a
// child process that sets it first.
TEST(AnimationPlayerTestRunDeathTest, MakesNoRequestButStillEvaluatesItsScripts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("XCTestConfigurationFilePath", "/tmp/run.xctestconfiguration", 1);
        sandbox::SandboxService service;
        service.start();
        ::setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
        bool fine = true;
        {
          Player player(animationAt("welcome.json"));
          platform::WebView& page = player.view().page();
          fine = fine && page.url().empty();
          // A recorder in the empty page, then a toggle.
          fine = fine && pageJSON(page,
                                  "(window.sandbox = {calls: []}, "
                                  "window.play = () => window.sandbox.calls.push('play()'), "
                                  "window.pause = () => window.sandbox.calls.push('pause()'), "
                                  "true)") == "true";
          player.setPaused(true);
          fine = fine && pageCallsBecome(page, "[\"pause()\"]");
          fine = fine && page.url().empty() && service.requests().empty();
        }
        platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
        std::_Exit(fine ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// An asset host that is no address, or not one the kit may load from,
// leaves the view empty.
TEST(AnimationPlayerHostTest, AnAssetHostThatIsNoAddressLeavesTheViewEmpty) {
  for (const std::optional<std::string>& host :
       {std::optional<std::string>(), std::optional<std::string>("not a url"),
        std::optional<std::string>("http://"), std::optional<std::string>("ftp://127.0.0.1:21"),
        std::optional<std::string>("http://assets.example.com")}) {
    if (host) {
      ::setenv("KIT_CONTENT_HOST_URL", host->c_str(), 1);
    } else {
      ::unsetenv("KIT_CONTENT_HOST_URL");
    }
    Player player(animationAt("welcome.json"));
    EXPECT_TRUE(player.view().page().url().empty()) << host.value_or("unset");
    EXPECT_EQ(player.view().sentScripts(), std::vector<std::string>{"play()"});
  }
  ::unsetenv("KIT_CONTENT_HOST_URL");
  platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
}

}  // namespace
}  // namespace core
