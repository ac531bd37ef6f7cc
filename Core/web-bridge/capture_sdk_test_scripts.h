#pragma once
// Scripts the runner injects only when a test asks for them (container
// switches nothing in the kit sets).

#include <string>

#include "platform/http/url.h"

namespace core {

// Stands a fake camera in for the real one: getUserMedia with video gets a
// clone of one stream drawn from the video at `videoURL` (available once its
// first frame is drawn; a failed fetch or play rejects it), other requests go
// to the engine; enumerateDevices lists "fake-video" ("Fake Camera") and
// "fake-audio" ("Fake Mic"). For document start in the main frame.
std::string cameraMockScript(const platform::URL& videoURL);

// Copies every element's "data-qa" attribute into its "aria-label", now and
// whenever the body changes. For document end in the main frame.
std::string ariaLabelScript();

}  // namespace core
