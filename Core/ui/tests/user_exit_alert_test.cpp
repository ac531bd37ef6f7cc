// The exit alert: its texts, its two actions in order, and what each calls.

#include "Core/ui/presentation/user_exit_alert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/configuration/module_translations.h"
#include "platform/dispatch/main_queue.h"
#include "translation-keys/module_translations_protocol.h"

namespace core {
namespace {

using platform::ui::controllers::AlertAction;

// Answers "<key>!" for every key.
struct MarkedTexts : lingoset::ModuleTranslationsProtocol {
  // The added mark shows that a text really came through this source: a bare key in the alert
  // would lack the "!" and fail the comparison.
  std::string getTranslation(const std::string& key) const override { return key + "!"; }
};

TEST(UserExitAlertTest, AsksWithTheCommonTextsAndCancelsBeforeItExits) {
  std::vector<std::string> calls;
  const auto texts = lingoset::CommonTranslations::create(std::make_shared<MarkedTexts>());
  // Both closures write to one list, so the test sees not only that an action ran but also which
  // one. They capture by reference, so `calls` is declared before the alert.
  const auto alert = makeForUserExit(
      *texts, [&] { calls.push_back("cancel"); }, [&] { calls.push_back("exit"); });

  EXPECT_EQ(alert->title(), "common.generic.exit_title!");
  EXPECT_EQ(alert->message(), "common.generic.exit_subtitle!");
  // An assertion that stops the test, because the two lines below index into the actions and would
  // read past the end of a shorter list.
  ASSERT_EQ(alert->actions().size(), 2u);
  const auto& cancel = *alert->actions()[0];
  const auto& exit = *alert->actions()[1];
  EXPECT_EQ(cancel.title(), "common.generic.cancel!");
  EXPECT_EQ(cancel.style(), AlertAction::Style::cancel);
  EXPECT_EQ(exit.title(), "common.generic.exit!");
  EXPECT_EQ(exit.style(), AlertAction::Style::destructive);
  EXPECT_EQ(exit.accessibilityIdentifier(), "exit-confirm");

  // Index 1 is the exit action, as checked above. Its closure may run after this call has
  // returned, so the test turns the main queue until something is recorded, for five seconds at
  // the most.
  ASSERT_TRUE(alert->triggerAction(1));
  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return !calls.empty(); }, std::chrono::seconds(5)));
  // Comparing the whole list shows that exit ran once and that cancel did not run along with it.
  EXPECT_EQ(calls, std::vector<std::string>{"exit"});
}

TEST(UserExitAlertTest, WithoutACancelClosureCancelOnlyClosesTheAlert) {
  bool exited = false;
  const auto texts = lingoset::CommonTranslations::create(std::make_shared<MarkedTexts>());
  const auto alert = makeForUserExit(*texts, nullptr, [&] { exited = true; });
  ASSERT_TRUE(alert->triggerAction(0));
  // The handler runs on the next turn of the main queue: one turn is enough.
  bool turned = false;
  // Queued behind the handler of the cancel action. The main queue runs its blocks in order, so
  // once `turned` is set that handler has had its turn and `exited` can be judged.
  platform::mainQueue()->async([&] { turned = true; });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return turned; }, std::chrono::seconds(5)));
  EXPECT_FALSE(exited);
}

TEST(UserExitAlertTest, TextsNoSourceHoldsShowTheirKeys) {
  // The kit's own translations with no provider for the displayed locale.
  const auto texts = lingoset::CommonTranslations::create(
      std::make_shared<ModuleTranslations>(std::vector<std::shared_ptr<TranslationProviding>>{}));
  const auto alert = makeForUserExit(*texts, nullptr, [] {});
  // The expected texts are the bare keys, without the "!" of the other source: a key that finds no
  // translation comes back unchanged instead of as an empty text.
  EXPECT_EQ(alert->title(), "common.generic.exit_title");
  EXPECT_EQ(alert->message(), "common.generic.exit_subtitle");
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "common.generic.cancel");
  EXPECT_EQ(alert->actions()[1]->title(), "common.generic.exit");
}

}  // namespace
}  // namespace core
