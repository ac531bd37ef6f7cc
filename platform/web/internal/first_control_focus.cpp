/*
 * Holds the page script as an unfinished expression, a function in parentheses, and completes it
 * with its argument list, so that evaluating the text calls the function at once. The function
 * tries to focus a control right away; only when none qualifies does it leave a mutation observer
 * and two input listeners behind, which its stop function removes together.
 */
#include "platform/web/internal/first_control_focus.h"

namespace platform::detail {
namespace {

// Focus on the body or root element counts as none. Equal positive tab indices keep document order
// because the sort is stable.
constexpr const char* script = R"((function (ringed) {
  const nothingFocused = () => !document.activeElement ||
      document.activeElement === document.body ||
      document.activeElement === document.documentElement;
  if (!nothingFocused()) return;
  const controls = "a[href], area[href], button, input, select, textarea, iframe, summary, " +
      "[tabindex], [contenteditable]";
  const takesFocus = (element) => element.tabIndex >= 0 && !element.disabled &&
      !element.closest("[inert]") && element.getClientRects().length > 0 &&
      getComputedStyle(element).visibility === "visible";
  const focusFirst = function () {
    const found = Array.from(document.querySelectorAll(controls)).filter(takesFocus);
    const first = found.filter((element) => element.tabIndex > 0)
        .sort((a, b) => a.tabIndex - b.tabIndex)[0] ||
        found.find((element) => element.tabIndex === 0);
    if (first) first.focus({ focusVisible: ringed });
    return first !== undefined;
  };
  if (focusFirst()) return;
  const watch = new MutationObserver(function () {
    if (!nothingFocused() || focusFirst()) stop();
  });
  const stop = function () {
    watch.disconnect();
    removeEventListener("keydown", stop, true);
    removeEventListener("pointerdown", stop, true);
  };
  watch.observe(document, { subtree: true, childList: true, attributes: true });
  addEventListener("keydown", stop, true);
  addEventListener("pointerdown", stop, true);
}))";

}  // namespace

std::string firstControlFocusScript(bool ringed) {
  return std::string(script) + (ringed ? "(true)" : "(false)");
}

}  // namespace platform::detail
