#pragma once
// The body block under a screen's title: a text (plain, or with inline
// links), a list and a media item, each left out when absent, in a column
// 24 points apart. Without a text the block keeps 16 points above itself.
// The theme and the font family are read from the environment when the body
// is built.

#include <memory>
#include <optional>
#include <string>

#include "Core/ui/components/link_markup_parser.h"
#include "Core/ui/components/list_state.h"
#include "Core/ui/components/media_container.h"
#include "Core/ui/components/pralix_text_alignment.h"
#include "platform/ui/view.h"

namespace core {

struct PralixBody {
  // The text is parsed for link markup here; a body made again from the
  // same text (as a screen makes its body at every evaluation) takes the
  // parse made the first time.
  PralixBody(std::optional<std::string> text, std::optional<ListState> list,
             std::optional<MediaContainer::MediaType> media, std::optional<double> maxImageHeight,
             PralixTextAlignment alignment);

  // An empty text shows nothing, but unlike none it takes no space above.
  std::optional<std::string> text;
  std::optional<ListState> list;
  // Shown without translations and never read out.
  std::optional<MediaContainer::MediaType> media;
  // None sets no bound.
  std::optional<double> maxImageHeight;
  // The text's only: the list and the media keep their own.
  PralixTextAlignment alignment;
  // None when the text holds no markup that matches.
  std::shared_ptr<const LinkMarkupParser::Result> linkResult;

  platform::ui::View body() const;
};

}  // namespace core
