#pragma once
// The script that gives a page's first control the keyboard as the page
// shows, as a screen of the kit's gives its own first control: the
// control the page had focused keeps it; else the first in the order Tab
// takes (positive tab indices first, then the document's order) that is
// enabled, shown and not inert; while none is, the first that becomes one,
// unless a key or a press came first.

#include <string>

namespace platform::detail {

// `ringed`: the control shows its focus ring.
std::string firstControlFocusScript(bool ringed);

}  // namespace platform::detail
