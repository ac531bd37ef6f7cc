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
  combine(seed, key.width ? hashNumber(*key.width) : ~std::size_t{0});
  return seed;
}

bool CachingTextMeasurer::KeyEqual::operator()(const Key& a, const Key& b) const {
  return a.text == b.text && a.width == b.width && *a.style == *b.style;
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
  // Widths that measure alike share an entry (no maximum, or at least 0).
  const auto width = internal::wrapWidth(maxWidth);
  if (const auto found = index_.find(Key{text, &style, width}); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->metrics;
  }
  const TextMetrics metrics = measurer_->measure(text, style, width);
  entries_.push_front(Entry{std::string(text), style, width, metrics});
  const Entry& entry = entries_.front();
  index_.emplace(Key{entry.text, &entry.style, entry.width}, entries_.begin());
  textBytes_ += entry.text.size();
  evictBeyondLimits();
  return metrics;
}

void CachingTextMeasurer::forgetAll() const {
  index_.clear();
  entries_.clear();
  textBytes_ = 0;
}

void CachingTextMeasurer::evictBeyondLimits() const {
  while (!entries_.empty() &&
         (entries_.size() > limits_.entries || textBytes_ > limits_.textBytes)) {
    const Entry& last = entries_.back();
    index_.erase(Key{last.text, &last.style, last.width});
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
