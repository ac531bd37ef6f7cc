#pragma once
// Text: verbatim, or looked up by key in the environment's localizer with
// its arguments put in place.

#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

class Node;

struct LocalizedStringKey {
  std::string key;
  // Fill the format's placeholders ("%@", "%d", "%1$@", ...) in order or by
  // position.
  std::vector<std::string> arguments = {};
  std::string table = "Localizable";
};

// Shown exactly as given: never looked up, no markup.
View Text(std::string verbatim);
View Text(const char* verbatim);
View Text(LocalizedStringKey key);

// The format with its placeholders replaced by the arguments; a placeholder
// without an argument becomes empty, "%%" a single "%".
std::string interpolate(const std::string& format, const std::vector<std::string>& arguments);

// The text a Text node shows (after lookup); empty for other nodes.
std::string textContent(const Node& node);
bool isText(const Node& node);

}  // namespace platform::ui
