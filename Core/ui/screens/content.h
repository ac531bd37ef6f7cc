#pragma once
// The kit's generic information screen for capture modules: an optional
// media item or icon at the top, the title, the body (text, list, media),
// an optional banner above the buttons and one or two buttons, on the
// screen scaffold without its footer. Top visual, title and body scroll
// together; the banner stays between them and the buttons. The screen keeps
// the state it first appeared with for as long as it keeps its identity;
// taps come back through the buttons' actions.

#include <memory>
#include <optional>
#include <string>

#include "Core/ui/components/banner.h"
#include "Core/ui/components/list_state.h"
#include "Core/ui/components/media_container.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_icon.h"
#include "platform/ui/view.h"
#include "translation-keys/common_translations.h"

namespace core {

struct Content {
  struct ViewState {
    struct BodyState {
      BodyState(std::optional<std::string> text, ListState list,
                std::optional<MediaContainer::MediaType> media,
                std::optional<PralixIcon::ViewState> icon, std::optional<std::string> disclaimer,
                std::optional<double> maxImageheight)
          : text(std::move(text)),
            list(std::move(list)),
            media(std::move(media)),
            icon(std::move(icon)),
            disclaimer(std::move(disclaimer)),
            maxImageHeight(maxImageheight) {}

      // May hold link markup.
      std::optional<std::string> text;
      ListState list;
      // Below the list, never read out and without translations.
      std::optional<MediaContainer::MediaType> media;
      // Carried for modules; this screen draws neither.
      std::optional<PralixIcon::ViewState> icon;
      std::optional<std::string> disclaimer;
      // The body media's greatest height; none sets no bound.
      std::optional<double> maxImageHeight;
    };

    ViewState(
        std::string title, std::optional<std::string> titleAccessibility, BodyState body,
        PralixButtonState primaryButton, std::optional<PralixButtonState> secondaryButton,
        std::optional<MediaContainer::MediaType> media,
        std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer> videoPlayerTranslations,
        std::optional<PralixIcon::ViewState> icon, std::optional<Banner::ViewState> bannerState)
        : title(std::move(title)),
          titleAccessibility(std::move(titleAccessibility)),
          body(std::move(body)),
          primaryButton(std::move(primaryButton)),
          secondaryButton(std::move(secondaryButton)),
          media(std::move(media)),
          videoPlayerTranslations(std::move(videoPlayerTranslations)),
          icon(std::move(icon)),
          bannerState(std::move(bannerState)) {}

    std::string title;
    // Spoken in place of the title.
    std::optional<std::string> titleAccessibility;
    BodyState body;
    PralixButtonState primaryButton;
    // Set before the primary one.
    std::optional<PralixButtonState> secondaryButton;
    // Shown at the top in place of the icon.
    std::optional<MediaContainer::MediaType> media;
    // The play/pause texts of the top media only.
    std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer> videoPlayerTranslations;
    // Shown at the top when there is no media; its label begins the title's
    // spoken text even then.
    std::optional<PralixIcon::ViewState> icon;
    // Above the buttons, never announced on appearing.
    std::optional<Banner::ViewState> bannerState;
  };

  explicit Content(ViewState state) : state(std::move(state)) {}

  // The first state only: later ones at the same identity are not shown.
  ViewState state;

  platform::ui::View body() const;
};

}  // namespace core
