// The kit's screens with a text field, typed into through the X server's
// keyboard a key at a time: the field keeps its identity, focus and caret
// while what lies around it comes and goes (a placeholder, a subtitle).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/search_bar.h"
#include "Core/ui/screens/input.h"
#include "Core/ui/screens/selection.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/state.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

// A searchable list as the kit's flows build one: the search bar pinned
// over the rows, a subtitle only while something is typed.
struct CountrySearch {
  std::string* mirror;
  ui::View body() const {
    auto query = ui::useState(std::string());
    *mirror = query.get();
    std::vector<core::SelectionOption::ViewState> rows;
    for (const char* name : {"austria", "belgium", "germany"}) {
      if (std::string(name).find(query.get()) != std::string::npos) {
        rows.emplace_back(std::nullopt, name, std::nullopt, std::nullopt, false, false,
                          std::nullopt, std::nullopt);
      }
    }
    std::vector<core::SelectionListState> sections;
    if (!rows.empty()) sections.emplace_back("Countries", std::move(rows));
    core::SelectionViewState state(
        "Where was your document issued?",
        query.get().empty() ? std::nullopt : std::optional<std::string>("Matching your search"),
        std::move(sections), std::nullopt, std::nullopt, std::nullopt);
    return core::Selection(
        std::move(state), std::nullopt, false, false,
        [&] {
          return ui::View(core::SearchBar("Search countries", query.binding(), "Clear search"))
              .accessibilityIdentifier("search");
        },
        [](int, int) {});
  }
};

// The input screen with a name field; a greeting shows under the title
// once a name is typed.
struct NameInput {
  std::string* mirror;
  ui::View body() const {
    auto name = ui::useState(std::string());
    *mirror = name.get();
    const bool named = !name.get().empty();
    return core::Input(
        core::Input::ViewState(
            "Your name", named ? std::optional<std::string>("Nice to meet you") : std::nullopt,
            core::PralixButtonState(true, "Continue", false, std::nullopt, named, [] {}),
            std::nullopt),
        [&] { return ui::TextField("Name", name.binding()).accessibilityIdentifier("name"); });
  }
};

class KitTextFieldsThroughX : public XWindowFixture {
 protected:
  // Opens the screen and clicks its field (marked `identifier`).
  void openAndFocus(ui::View screen, const std::string& title, const std::string& identifier) {
    hosted = std::make_shared<ui::controllers::HostingController>(std::move(screen));
    marked = identifier;
    ASSERT_NO_FATAL_FAILURE(openAndClickField(hosted, title, identifier, 390, 700));
    link = field()->link();
  }

  ui::Node* field() { return textField(*hosted, marked); }

  // The node clicked at first is still the field, and still focused.
  void expectTheSameFocusedField() {
    EXPECT_NE(link->node, nullptr) << "the field was made anew";
    EXPECT_EQ(link->node, field());
    EXPECT_EQ(hosted->tree()->keyboardFocus(), field());
  }

  std::string text;
  std::string marked;
  std::shared_ptr<ui::NodeLink> link;
  std::shared_ptr<ui::controllers::HostingController> hosted;
};

TEST_F(KitTextFieldsThroughX, TheSearchFieldKeepsEveryTypedCharacterAndItsFocus) {
  ASSERT_NO_FATAL_FAILURE(openAndFocus(CountrySearch{&text}, "kit-search", "search"));
  ASSERT_TRUE(typeThroughX("ger"));
  EXPECT_EQ(text, "ger");
  expectTheSameFocusedField();

  // Back to empty (the placeholder and the icon return), and typing again.
  keysThroughX({"BackSpace", "BackSpace", "BackSpace"});
  ASSERT_TRUE(waitFor([&] { return text.empty(); }));
  expectTheSameFocusedField();
  ASSERT_TRUE(typeThroughX("au"));
  EXPECT_EQ(text, "au");
  expectTheSameFocusedField();
}

TEST_F(KitTextFieldsThroughX, TheInputScreensFieldKeepsItsFocusAsTheSubtitleAppears) {
  ASSERT_NO_FATAL_FAILURE(openAndFocus(NameInput{&text}, "kit-input", "name"));
  ASSERT_TRUE(typeThroughX("Ada"));
  EXPECT_EQ(text, "Ada");
  expectTheSameFocusedField();
  keysThroughX({"ctrl+a", "BackSpace"});
  ASSERT_TRUE(waitFor([&] { return text.empty(); }));
  expectTheSameFocusedField();
}

}  // namespace
}  // namespace platform::window::testing
