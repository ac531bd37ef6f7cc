#pragma once
// A quadrilateral by its four corners, for shapes found in camera frames
// (document edges, barcodes) and drawn or measured over the preview. The
// corner names are roles: nothing sorts, relabels or checks them, and every
// transform keeps each point in its role. Plain double arithmetic
// throughout, no guards unless a function says so.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/media/asset_writer_settings.h"
#include "platform/media/geometry.h"
#include "platform/media/vision_requests.h"
#include "platform/ui/render/path.h"

namespace core {

struct Quad {
  platform::Point topLeft;
  platform::Point topRight;
  platform::Point bottomRight;
  platform::Point bottomLeft;

  Quad() = default;
  Quad(platform::Point topLeft, platform::Point topRight, platform::Point bottomRight,
       platform::Point bottomLeft)
      : topLeft(topLeft), topRight(topRight), bottomRight(bottomRight), bottomLeft(bottomLeft) {}
  // The observation's corners as they are (normalised, origin lower left).
  explicit Quad(const platform::VNRectangleObservation& observation)
      : Quad(observation.topLeft, observation.topRight, observation.bottomRight,
             observation.bottomLeft) {}

  // Top left, top right, bottom right, bottom left, closed.
  platform::ui::Path path() const;
  // The four sides' lengths added up.
  double perimeter() const;
  // Extremes over the corners in order; a later corner wins only when
  // strictly beyond.
  std::optional<double> minX() const;
  std::optional<double> maxX() const;
  std::optional<double> minY() const;
  std::optional<double> maxY() const;
  // The axis-aligned bounding box.
  platform::Rect asRect() const;
  // Per axis, in percent: x = (1 - right / left) 100, y = (1 - bottom / top)
  // 100 of the sides' lengths; 0 for parallel sides of equal length.
  platform::Point tiltRatios() const;
  // "{{x, y}, {x, y}, {x, y}, {x, y}}": top left, top right, bottom right,
  // bottom left.
  std::string description() const;

  Quad applying(const platform::AffineTransform& transform) const;
  // (x, height - y): flips between top-left and bottom-left origins.
  Quad toCartesian(double height) const;
  // (x / width, y / height).
  Quad normalised(platform::Size size) const;
  // From an image of `size` to a view area `rect` that shows it scaled to
  // fill and centred: scaled by the larger ratio, then moved to the centre.
  Quad aspectFillScale(platform::Size size, platform::Rect rect) const;

  bool operator==(const Quad&) const = default;

  // {"topLeft": {"x", "y"}, "topRight": ..., "bottomLeft": ..., "bottomRight": ...}
  void encode(platform::Encoder& encoder) const;
  static Quad decode(const platform::Decoder& decoder);
};

// A rectangle from its extremes; the float form subtracts in single
// precision before widening.
platform::Rect rect(float minX, float minY, float maxX, float maxY);
platform::Rect rect(double minX, double minY, double maxX, double maxY);
// The perimeter of the rectangle's corners, the quad's way: twice the sum of
// its standardised width and height.
double perimeter(const platform::Rect& rect);
// Of the given width, centred on the rectangle horizontally but never left
// of 0; its y and height.
platform::Rect withWidth(const platform::Rect& rect, double width);
// Grown (or shrunk) about its centre by percentages of its width and height.
platform::Rect withMargins(const platform::Rect& rect, double leadingTrailing, double topBottom);
// Both sides grown by the amount.
platform::Size expanded(platform::Size size, double amount);
// A uniform scale by the larger of target / size per side: aspect fill.
platform::AffineTransform scaleTransform(platform::Size size, platform::Size aspectFillIn);
// A move from one rectangle's centre to another's.
platform::AffineTransform translateTransform(const platform::Rect& fromCenterOfRect,
                                             const platform::Rect& toCenterOfRect);
// The quad's perimeter over the observation's corners.
double perimeter(const platform::VNRectangleObservation& observation);

// A barcode request for every supported symbology whose raw value contains
// the name, ignoring case, in the supported order.
platform::VNDetectBarcodesRequest barcodeRequest(
    std::string_view name,
    platform::VNDetectBarcodesRequest::CompletionHandler completionHandler = {});

}  // namespace core
