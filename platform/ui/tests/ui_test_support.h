#pragma once
// Helpers the tests of the user interface layer share: a temporary folder,
// the family they draw text with, and the pixel and snapshot comparisons of
// tests/support.

#include "platform/ui/text/text_style.h"
#include "tests/support/snapshot.h"
#include "tests/support/temporary_directory.h"

namespace platform::ui::testing {

using TemporaryFolder = kit::testing::TemporaryDirectory;
using kit::testing::channelDifference;
using kit::testing::describe;
using kit::testing::imagesNear;
using kit::testing::matchesSnapshot;
using kit::testing::pixelNear;
using kit::testing::snapshotFailuresFolder;
using kit::testing::snapshotsFolder;

// A style in the family the tests draw with (fonts-dejavu-core).
inline TextStyle dejaVuStyle(double size, FontWeight weight = FontWeight::regular) {
  TextStyle style;
  style.family = "DejaVu Sans";
  style.size = size;
  style.weight = weight;
  return style;
}

}  // namespace platform::ui::testing
