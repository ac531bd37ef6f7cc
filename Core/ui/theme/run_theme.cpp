/*
 * Holds the process's one provided run theme behind a mutex. Readers get a shared pointer to a
 * constant object, so a later replacement leaves the theme they already hold alive and in place.
 */
#include "Core/ui/theme/run_theme.h"

#include <mutex>
#include <utility>

#include "design-tokens/font_tokens.h"

namespace core {

namespace {

std::mutex providedMutex;
std::shared_ptr<const RunTheme> provided;

}  // namespace

void provideRunTheme(RunTheme runTheme) {
  auto made = std::make_shared<const RunTheme>(std::move(runTheme));
  // Taken only once the new object is built, so readers wait for no more than the pointer's
  // exchange.
  std::lock_guard lock(providedMutex);
  provided = std::move(made);
}

std::shared_ptr<const RunTheme> currentRunTheme() {
  static const auto noRun = std::make_shared<const RunTheme>(
      RunTheme{[] { return std::nullopt; }, [] { return std::nullopt; },
               [] { return std::string(tokenry::FontTokens::fontFamilySans()); }});
  std::lock_guard lock(providedMutex);
  return provided ? provided : noRun;
}

}  // namespace core
