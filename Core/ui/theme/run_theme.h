#pragma once
// The run's theme and fonts, where the environment's defaults read them. The
// process's container provides them when it is made, so the views need not
// know the container; before that no run has been set up: no theme, no
// resolved font and the tokens' sans family.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "public-api/theme.h"

namespace core {

struct RunTheme {
  std::function<std::optional<portica::Theme>()> theme;
  std::function<std::optional<std::string>()> resolvedFontName;
  std::function<std::string()> tokenFontFamily;
};

// Replaces what the defaults read. From any thread.
void provideRunTheme(RunTheme runTheme);
// The provided one, else the answers of no run. From any thread.
std::shared_ptr<const RunTheme> currentRunTheme();

}  // namespace core
