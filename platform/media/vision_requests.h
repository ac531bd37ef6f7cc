#pragma once
// What image analysis hands back and is asked for: a found rectangle, and a
// request for barcodes of some symbologies. The kit brings no detector of
// its own; modules that have one fill and read these.

#include <functional>
#include <string>
#include <vector>

#include "platform/media/geometry.h"

namespace platform {

// A rectangle found in an image, its corners in coordinates normalised to
// the image (0 to 1) with the origin at the lower left.
struct VNRectangleObservation {
  Point topLeft;
  Point topRight;
  Point bottomRight;
  Point bottomLeft;
};

class VNDetectBarcodesRequest {
 public:
  using CompletionHandler = std::function<void(VNDetectBarcodesRequest&)>;

  explicit VNDetectBarcodesRequest(CompletionHandler completionHandler = {})
      : completionHandler(std::move(completionHandler)) {}

  // Every symbology a request can ask for, by its raw value ("qr",
  // "code128", "ean13", ...), in a fixed order.
  static const std::vector<std::string>& supportedSymbologies();

  // The symbologies to look for: raw values from supportedSymbologies().
  std::vector<std::string> symbologies;
  // Called with the request once a detector has run it.
  CompletionHandler completionHandler;
};

}  // namespace platform
