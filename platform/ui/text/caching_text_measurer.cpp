#include "platform/ui/text/caching_text_measurer.h"

#include <functional>

#include "platform/coding/fatal_error.h"
#include "platform/ui/text/internal/pango_text.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {
namespace {

void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Adding zero turns -0 into 0, which compares equal and must hash alike.
std::size_t hashNumber(double value) {
  return std::hash<double>()(value + 0.0);
}

}  // namespace

std::size_t CachingTextMeasurer::KeyHash::operator()(const Key& key) const {
  std::size_t seed = std::hash<std::string_view>()(key.text);
  const TextStyle& style = *key.style;
  combine(seed, std::hash<std::string>()(style.family));
  combine(seed, hashNumber(style.size));
  combine(seed, static_cast<std::size_t>(style.weight));
  combine(seed, static_cast<std::size_t>(style.italic));
  combine(seed, style.lineLimit ? static_cast<std::size_t>(*style.lineLimit) : ~std::size_t{0});
  combine(seed, static_cast<std::size_t>(style.alignment));
  return seed;
}

bool CachingTextMeasurer::KeyEqual::operator()(const Key& a, const Key& b) const {
  return a.text == b.text && *a.style == *b.style;
}

CachingTextMeasurer::CachingTextMeasurer(std::shared_ptr<const TextMeasurer> measurer)
    : CachingTextMeasurer(std::move(measurer), Limits()) {}

CachingTextMeasurer::CachingTextMeasurer(std::shared_ptr<const TextMeasurer> measurer,
                                         Limits limits)
    : measurer_(std::move(measurer)), limits_(limits), fontGeneration_(internal::fontGeneration()) {
  if (!measurer_) fatalError("A caching text measurer needs a measurer");
}

CachingTextMeasurer::~CachingTextMeasurer() = default;

TextMetrics CachingTextMeasurer::measure(std::string_view text, const TextStyle& style,
                                         std::optional<double> maxWidth) const {
  // Nothing to keep: these measure zero whatever the measurer.
  if (text.empty() || internal::fontSize(style) == 0) return {};
  if (const auto generation = internal::fontGeneration(); generation != fontGeneration_) {
    forgetAll();
    fontGeneration_ = generation;
  }
  // Widths that measure alike share a size (no maximum, or at least 0).
  const auto width = internal::wrapWidth(maxWidth);
  auto found = index_.find(Key{text, &style});
  if (found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    if (const Measured* known = sizeAt(*found->second, width)) return known->metrics;
  }
  const TextMetrics metrics = measurer_->measure(text, style, width);
  if (found == index_.end()) {
    entries_.push_front(Entry{std::string(text), style, {}});
    const Entry& entry = entries_.front();
    found = index_.emplace(Key{entry.text, &entry.style}, entries_.begin()).first;
    textBytes_ += entry.text.size();
  }
  auto& sizes = found->second->sizes;
  // A text whose frame keeps changing must not collect widths without end.
  if (sizes.size() == kSizesPerText) {
    sizes.erase(sizes.begin());
    --sizes_;
  }
  sizes.push_back({width, metrics});
  ++sizes_;
  evictBeyondLimits();
  return metrics;
}

const CachingTextMeasurer::Measured* CachingTextMeasurer::sizeAt(const Entry& entry,
                                                                 std::optional<double> width) {
  for (const auto& measured : entry.sizes) {
    if (measured.width == width) return &measured;
  }
  // Lines wrap greedily, so a width from the widest line to the width that
  // set it breaks them alike; a line limit may end them in an ellipsis,
  // which depends on the width.
  if (!width || entry.style.lineLimit) return nullptr;
  for (const auto& measured : entry.sizes) {
    if (measured.metrics.width <= *width && (!measured.width || *width <= *measured.width))
      return &measured;
  }
  return nullptr;
}

void CachingTextMeasurer::forgetAll() const {
  index_.clear();
  entries_.clear();
  sizes_ = 0;
  textBytes_ = 0;
}

void CachingTextMeasurer::evictBeyondLimits() const {
  while (!entries_.empty() && (sizes_ > limits_.entries || textBytes_ > limits_.textBytes)) {
    const Entry& last = entries_.back();
    index_.erase(Key{last.text, &last.style});
    sizes_ -= last.sizes.size();
    textBytes_ -= last.text.size();
    entries_.pop_back();
  }
}

// Taps are rare next to measuring: nothing to keep.
std::optional<std::size_t> CachingTextMeasurer::characterAt(std::string_view text,
                                                            const TextStyle& style, double width,
                                                            Point point) const {
  return measurer_->characterAt(text, style, width, point);
}

}  // namespace platform::ui
