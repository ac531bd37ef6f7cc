// The native module base class on its own: typed configuration and input,
// the untyped mappings, the module's and the common texts (also when none
// could be loaded), and the defaults of a module that overrides nothing.

#include "Core/runtime/sdk_capture_module.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "Core/runtime/navigation_middleware.h"
#include "Core/runtime/tests/native_executor_test_support.h"
#include "platform/coding/coding_error.h"

namespace core {
namespace {

using testing::instructionFor;
using testing::jsonOf;
using testing::ProbeInput;
using testing::ScriptedNativeModule;

// Hands over a module that is bootstrapped but not prefetched, so a test that needs texts calls
// prefetch itself. The media callback is null, and so is the middleware unless a test passes one.
std::shared_ptr<ScriptedNativeModule> bootstrapped(
    Instruction instruction, std::shared_ptr<I18NProtocol> i18n = testing::bundledEnglishI18N(),
    std::shared_ptr<NavigationMiddlewareProtocol> middleware = nullptr) {
  auto module = std::make_shared<ScriptedNativeModule>();
  module->bootstrap(instruction, std::move(middleware), std::move(i18n), nullptr);
  return module;
}

TEST(SDKCaptureModuleTest, AnAbsentOrNullInputDecodesAsTheEmptyObject) {
  // The first provider is an empty function, the second one exists but returns JSON null. Both
  // have to end as an object without keys, which leaves the two optionals unset.
  for (auto provider :
       {Instruction::InputProvider(), Instruction::InputProvider([] { return JSON::null(); })}) {
    const auto module = bootstrapped(instructionFor("facePhoto", JSON::emptyObject(), provider));
    const ProbeInput input = module->input();
    EXPECT_EQ(input.captureMode, std::nullopt);
    EXPECT_EQ(input.retry, std::nullopt);
  }
}

TEST(SDKCaptureModuleTest, SnakeCaseKeysReachTheTypedInputButNotMapInput) {
  const JSON json = jsonOf(R"({"capture_mode": "video", "retry": true})");
  const auto module = bootstrapped(
      instructionFor("facePhoto", jsonOf(R"({"title": "Hello"})"), [json] { return json; }));
  EXPECT_EQ(module->input().captureMode, "video");
  EXPECT_EQ(module->configuration().title, "Hello");

  // mapInput matches keys as they are spelled: "capture_mode" finds no field and is dropped
  // without an error, while "retry" reads the same in both styles and comes through as true.
  const auto mapped = ScriptedNativeModule::mapInput<ProbeInput>(std::any(json));
  EXPECT_EQ(mapped.captureMode, std::nullopt);
  EXPECT_EQ(mapped.retry, true);
}

TEST(SDKCaptureModuleTest, MapInputTakesOnlyJSONAndMapOutputGivesJSON) {
  // A try block instead of EXPECT_THROW, because the error's value is compared and not just its
  // type.
  try {
    ScriptedNativeModule::mapInput<ProbeInput>(std::any(std::string(R"({"retry": true})")));
    FAIL() << "a string is no module input";
  } catch (const SDKCaptureModuleError& error) {
    EXPECT_EQ(error, SDKCaptureModuleError::invalidModuleInput());
  }
  // Here the any does hold JSON, so the type check passes and the failure comes from decoding: 3
  // is no boolean.
  EXPECT_THROW(ScriptedNativeModule::mapInput<ProbeInput>(std::any(jsonOf(R"({"retry": 3})"))),
               platform::DecodingError);

  const std::any output = ScriptedNativeModule::mapOutput(ProbeInput{"photo", false});
  // The any_cast throws if the any holds something other than JSON, so this line checks the type
  // along with the camel-case keys.
  EXPECT_EQ(std::any_cast<JSON>(output), jsonOf(R"({"captureMode": "photo", "retry": false})"));
}

TEST(SDKCaptureModuleTest, ErrorsOfTheInputClosureAndOfDecodingPassUnchanged) {
  // EXPECT_THROW looks at the type, so an error wrapped into another kind on its way out of
  // input() would fail here.
  EXPECT_THROW(bootstrapped(instructionFor("facePhoto", JSON::emptyObject(),
                                           []() -> JSON { throw std::logic_error("no input"); }))
                   ->input(),
               std::logic_error);
  EXPECT_THROW(bootstrapped(instructionFor("facePhoto", JSON::emptyObject(),
                                           [] { return jsonOf(R"({"retry": "yes"})"); }))
                   ->input(),
               platform::DecodingError);
}

TEST(SDKCaptureModuleTest, PrefetchLoadsTheInstructionsModuleOrTheOverrideAndTheCommonTexts) {
  const auto instruction = instructionFor("document");
  const auto module = bootstrapped(instruction);
  // Names no override, so the texts come from the instruction's own module, "document".
  module->prefetch(instruction, {});
  EXPECT_EQ(module->moduleTranslations()->providers().at(0)->module(), "document");
  EXPECT_EQ(module->commonTranslations()->generic()->exit(), "Exit");
  EXPECT_EQ(module->displayedLocale({}).identifier(), "en");

  // A second prefetch on the same module replaces the module texts loaded by the first.
  module->prefetch(instruction, std::string("welcome"), {});
  EXPECT_EQ(module->moduleTranslations()->providers().at(0)->module(), "welcome");
}

TEST(SDKCaptureModuleTest, WithoutLoadedTextsEveryTextIsItsKey) {
  const auto instruction = instructionFor("document");
  const auto module = bootstrapped(instruction, testing::failingI18N());
  // The load fails, yet the accessors below must stay usable: each gives back the key it was asked
  // for, so a caller needs no check for missing texts.
  EXPECT_THROW(module->prefetch(instruction, {}), std::runtime_error);
  EXPECT_EQ(module->commonTranslations()->generic()->exit_title(), "common.generic.exit_title");
  EXPECT_EQ(module->moduleTranslations()->getTranslation("document.title"), "document.title");
}

TEST(SDKCaptureModuleTest, AFailedLoadKeepsTheTextsLoadedBefore) {
  const auto instruction = instructionFor("document");
  const auto module = bootstrapped(instruction);
  module->prefetch(instruction, {});
  // Bootstrapping again swaps in the failing source on a module that already has texts. Asking for
  // "welcome" then makes a partial replacement visible, as the provider below would no longer say
  // "document".
  module->bootstrap(instruction, nullptr, testing::failingI18N(), nullptr);
  EXPECT_THROW(module->prefetch(instruction, std::string("welcome"), {}), std::runtime_error);
  EXPECT_EQ(module->moduleTranslations()->providers().at(0)->module(), "document");
  EXPECT_EQ(module->commonTranslations()->generic()->cancel(), "Cancel");
}

TEST(SDKCaptureModuleDeathTest, UsingTheInstructionBeforeBootstrapStopsTheProcess) {
  // In this style gtest runs the death test in a freshly started process instead of carrying on
  // from a plain fork, which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The temporary module never sees bootstrap; the text is matched against what the dying process
  // writes to its error stream.
  EXPECT_DEATH(ScriptedNativeModule().input(), "input needs the module to be bootstrapped first");
}

// Overrides nothing.
class PlainModule final : public SDKCaptureModule<testing::ProbeConfiguration, ProbeInput> {
 public:
  using SDKCaptureModule::continuation;
};

class PlainModuleTest : public testing::NativeStepTest {};

TEST_F(PlainModuleTest, RunsHeadlessWithTheExitLabelSetAndWaitsUntilResumed) {
  auto plain = std::make_shared<PlainModule>();
  const auto middleware =
      std::make_shared<NavigationMiddleware>(navigation, std::nullopt, true, [] {});
  const auto instruction = instructionFor("welcome");
  plain->bootstrap(instruction, middleware, i18n, nullptr);
  plain->prefetch(instruction, {});
  EXPECT_TRUE(plain->shouldRun({}));
  EXPECT_TRUE(std::holds_alternative<RootView::Headless>(plain->rootView().value));
  // A headless root puts no controller on the navigation, but the exit label is still set.
  // Prefetch comes first so that the common texts are there for it.
  plain->setRootView();
  EXPECT_EQ(middleware->exitAccessibilityLabel(), "Exit");
  EXPECT_TRUE(navigation->viewControllers().empty());

  // start() blocks until it is resumed, so it runs on a thread of its own; the lambda's shared
  // pointer keeps the module alive meanwhile.
  testing::Background<ExecutionResult> run(
      [plain](std::stop_token stop) { return plain->start(JSON::emptyObject(), stop); });
  // The continuation is null until start() has stored its box, and the resume below dereferences
  // it.
  ASSERT_TRUE(pumpUntil([&] { return plain->continuation() != nullptr; }));
  runMainQueueTurn();
  // A turn of the main queue without a resume must leave start() waiting.
  EXPECT_FALSE(run.done());
  // True means the result was accepted; the blocked start() then returns it, and get() pumps the
  // main queue until that has happened.
  EXPECT_TRUE(plain->continuation()->resume(ExecutionResult::skip()));
  EXPECT_EQ(testing::describeResult(run.get()), "skip");
}

}  // namespace
}  // namespace core
