/*
 * Measures, transforms and serialises four-cornered shapes, with the rectangle and transform
 * arithmetic that goes with them. Corners are passed in the order top left, top right, bottom
 * right, bottom left, so that neighbours in the list share a side; the perimeter and the path
 * depend on this. Transforms work corner by corner and return a new quad, leaving the original as
 * it was. The aspect-fill ratio is shared by the quad's own mapping and by scaleTransform, which
 * leaves out the centring.
 */
#include "Core/camera/quad.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/coding/coding.h"

namespace core {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The corners must come in order around the shape; swapping two neighbours would measure the
// diagonals in place of two sides.
double perimeterOf(Point a, Point b, Point c, Point d) {
  return distance(a, b) + distance(b, c) + distance(c, d) + distance(d, a);
}

Point applying(Point point, const platform::AffineTransform& t) {
  return {t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty};
}

// Applies the change to each corner and puts the result back in the same role. The argument order
// has to match Quad's constructor, where bottom right comes before bottom left.
template <class Change>
Quad eachCorner(const Quad& quad, Change change) {
  return {change(quad.topLeft), change(quad.topRight), change(quad.bottomRight),
          change(quad.bottomLeft)};
}

template <class Beyond>
std::optional<double> extreme(const Quad& quad, double Point::*axis, Beyond beyond) {
  const std::array<Point, 4> corners{quad.topLeft, quad.topRight, quad.bottomRight,
                                     quad.bottomLeft};
  // Starting from the first corner means a coordinate there that is not a number stays the result,
  // as no comparison with it holds; in a later corner it is passed over.
  double result = corners[0].*axis;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    if (beyond(corners[i].*axis, result)) result = corners[i].*axis;
  }
  return result;
}

// The standardised extremes of a rectangle.
double minXOf(const Rect& r) {
  // A rectangle may have a negative size, with its origin on the far side: origin 10 and width -4
  // give a minimum of 6 and a maximum of 10.
  return std::min(r.origin.x, r.origin.x + r.size.width);
}
double maxXOf(const Rect& r) {
  return std::max(r.origin.x, r.origin.x + r.size.width);
}
double minYOf(const Rect& r) {
  return std::min(r.origin.y, r.origin.y + r.size.height);
}
double maxYOf(const Rect& r) {
  return std::max(r.origin.y, r.origin.y + r.size.height);
}
double midXOf(const Rect& r) {
  return r.origin.x + r.size.width / 2;
}
double midYOf(const Rect& r) {
  return r.origin.y + r.size.height / 2;
}

// The larger of the two ratios, the width's when one is not a number.
double aspectFillScaleOf(Size size, Size target) {
  const double widthRatio = target.width / size.width;
  const double heightRatio = target.height / size.height;
  // Comparisons with a value that is not a number are false, so the width's ratio is the fallback
  // whichever of the two is affected.
  return widthRatio <= heightRatio ? heightRatio : widthRatio;
}

std::string numberText(double value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // which fits in 32 characters. It adds no terminator, so the end comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string pointText(Point point) {
  return "{" + numberText(point.x) + ", " + numberText(point.y) + "}";
}

// A corner as JSON.
struct CodedPoint {
  double x = 0;
  double y = 0;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("x", &CodedPoint::x), platform::field("y", &CodedPoint::y)};
  }
};

CodedPoint coded(Point point) {
  return {point.x, point.y};
}

Point point(const CodedPoint& coded) {
  return {coded.x, coded.y};
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
  auto lower = [](std::string_view s) {
    std::string result(s);
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
  };
  // An empty part is found at position 0, so it matches every text.
  return lower(text).find(lower(part)) != std::string::npos;
}

}  // namespace

platform::ui::Path Quad::path() const {
  platform::ui::Path path;
  path.move({topLeft.x, topLeft.y});
  path.addLine({topRight.x, topRight.y});
  path.addLine({bottomRight.x, bottomRight.y});
  path.addLine({bottomLeft.x, bottomLeft.y});
  path.closeSubpath();
  return path;
}

double Quad::perimeter() const {
  return perimeterOf(topLeft, topRight, bottomRight, bottomLeft);
}

std::optional<double> Quad::minX() const {
  return extreme(*this, &Point::x, std::less<>());
}
std::optional<double> Quad::maxX() const {
  return extreme(*this, &Point::x, std::greater<>());
}
std::optional<double> Quad::minY() const {
  return extreme(*this, &Point::y, std::less<>());
}
std::optional<double> Quad::maxY() const {
  return extreme(*this, &Point::y, std::greater<>());
}

Rect Quad::asRect() const {
  const auto left = minX(), right = maxX(), top = minY(), bottom = maxY();
  if (!left || !right || !top || !bottom) return Rect::zero();
  return Rect::make(*left, *top, *right - *left, *bottom - *top);
}

Point Quad::tiltRatios() const {
  const double left = distance(topLeft, bottomLeft);
  const double right = distance(topRight, bottomRight);
  const double top = distance(topLeft, topRight);
  const double bottom = distance(bottomLeft, bottomRight);
  // With a left side of 100 and a right side of 80, x is (1 - 0.8) * 100 = 20; a longer right side
  // makes it negative. A left or top side of length 0 gives a result that is not finite.
  return {(1 - right / left) * 100, (1 - bottom / top) * 100};
}

std::string Quad::description() const {
  return "{" + pointText(topLeft) + ", " + pointText(topRight) + ", " + pointText(bottomRight) +
         ", " + pointText(bottomLeft) + "}";
}

Quad Quad::applying(const platform::AffineTransform& transform) const {
  // The core:: prefix is needed because the member of the same name hides the helper for a single
  // point.
  return eachCorner(*this, [&](Point p) { return core::applying(p, transform); });
}

Quad Quad::toCartesian(double height) const {
  // Applying this twice with the same height restores the quad, apart from rounding, so it serves
  // both directions.
  return eachCorner(*this, [&](Point p) { return Point{p.x, height - p.y}; });
}

Quad Quad::normalised(Size size) const {
  return eachCorner(*this, [&](Point p) { return Point{p.x / size.width, p.y / size.height}; });
}

Quad Quad::aspectFillScale(Size size, Rect rect) const {
  // For a 100 x 200 image in a 300 x 400 area at the origin the ratios are 3 and 2, so s is 3, tx
  // is 0 and ty is 200 - 300 = -100. The image's centre (50, 100) lands on (150, 200), the centre
  // of the area.
  const double s = aspectFillScaleOf(size, rect.size);
  const double tx = midXOf(rect) - size.width * s / 2;
  const double ty = midYOf(rect) - size.height * s / 2;
  return eachCorner(*this, [&](Point p) { return Point{p.x * s + tx, p.y * s + ty}; });
}

void Quad::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("topLeft", coded(topLeft));
  object.encode("topRight", coded(topRight));
  object.encode("bottomLeft", coded(bottomLeft));
  object.encode("bottomRight", coded(bottomRight));
}

Quad Quad::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  // Values are looked up by key, so the order of the arguments follows the constructor and not the
  // order in which encode writes them.
  return {point(object.decode<CodedPoint>("topLeft")), point(object.decode<CodedPoint>("topRight")),
          point(object.decode<CodedPoint>("bottomRight")),
          point(object.decode<CodedPoint>("bottomLeft"))};
}

Rect rect(float minX, float minY, float maxX, float maxY) {
  return Rect::make(minX, minY, static_cast<double>(maxX - minX), static_cast<double>(maxY - minY));
}

Rect rect(double minX, double minY, double maxX, double maxY) {
  return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

double perimeter(const Rect& rect) {
  // Standardised corners keep every side's length right for a rectangle with a negative width or
  // height.
  return perimeterOf({minXOf(rect), minYOf(rect)}, {maxXOf(rect), minYOf(rect)},
                     {maxXOf(rect), maxYOf(rect)}, {minXOf(rect), maxYOf(rect)});
}

Rect withWidth(const Rect& rect, double width) {
  double x = midXOf(rect) - width * 0.5;
  // Clamping moves the result off centre: x 10 and width 20 widened to 60 would start at -10, so
  // it starts at 0 and its centre shifts from 20 to 30. The negated test also turns an x that is
  // not a number into 0.
  if (!(x >= 0)) x = 0;
  return Rect::make(x, rect.origin.y, width, rect.size.height);
}

Rect withMargins(const Rect& rect, double leadingTrailing, double topBottom) {
  const double width = std::abs(rect.size.width);
  const double height = std::abs(rect.size.height);
  // The percentage is the total growth, split over both sides: 20 on a width of 200 gives 120 *
  // 200 / 100 = 240, or 20 more at each end. At -100 the width is 0, and below that it is
  // negative.
  const double newWidth = (leadingTrailing + 100) * width / 100;
  const double newHeight = (topBottom + 100) * height / 100;
  return Rect::make(midXOf(rect) - newWidth * 0.5, height * 0.5 + rect.origin.y - newHeight * 0.5,
                    newWidth, newHeight);
}

Size expanded(Size size, double amount) {
  return {size.width + amount, size.height + amount};
}

platform::AffineTransform scaleTransform(Size size, Size aspectFillIn) {
  const double s = aspectFillScaleOf(size, aspectFillIn);
  // The order is a, b, c, d, tx, ty; with both offsets 0 the scaling is about the origin, so
  // centring needs a separate move.
  return {s, 0, 0, s, 0, 0};
}

platform::AffineTransform translateTransform(const Rect& fromCenterOfRect,
                                             const Rect& toCenterOfRect) {
  // An identity matrix with only the offsets set, so sizes stay as they are and only the distance
  // between the two centres matters.
  return {1,
          0,
          0,
          1,
          midXOf(toCenterOfRect) - midXOf(fromCenterOfRect),
          midYOf(toCenterOfRect) - midYOf(fromCenterOfRect)};
}

double perimeter(const platform::VNRectangleObservation& observation) {
  return perimeterOf(observation.topLeft, observation.topRight, observation.bottomRight,
                     observation.bottomLeft);
}

platform::VNDetectBarcodesRequest barcodeRequest(
    std::string_view name, platform::VNDetectBarcodesRequest::CompletionHandler completionHandler) {
  platform::VNDetectBarcodesRequest request(std::move(completionHandler));
  for (const auto& symbology : platform::VNDetectBarcodesRequest::supportedSymbologies()) {
    // The name can match several symbologies, and each match is added; an empty name matches all
    // of them.
    if (containsIgnoringCase(symbology, name)) request.symbologies.push_back(symbology);
  }
  return request;
}

}  // namespace core
