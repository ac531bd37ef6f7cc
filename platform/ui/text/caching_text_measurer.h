#pragma once
// Keeps what another measurer measured, so that each text is measured once
// per (text, style, maximum width) while the fonts stay the same: a screen
// built again, or a text a stack asks about more than once, costs a lookup
// instead of shaping. A width at which a text cannot set its lines
// differently from a width already measured (see TextMeasurer::measure)
// reuses that size, so a label that fits is shaped once however many widths
// a stack offers it. The least recently used texts go first past the
// limits, with all their sizes; a font registration forgets them all. Like
// all text work, use it from one thread (the main thread).

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/text_measurer.h"

namespace platform::ui {

class CachingTextMeasurer final : public TextMeasurer {
 public:
  struct Limits {
    // Sizes kept, counting each width of a text.
    std::size_t entries = 4096;
    // The texts kept, added up: a few long texts cannot hold much memory.
    std::size_t textBytes = std::size_t{1} << 20;
  };

  explicit CachingTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
  CachingTextMeasurer(std::shared_ptr<const TextMeasurer> measurer, Limits limits);
  ~CachingTextMeasurer() override;

  CachingTextMeasurer(const CachingTextMeasurer&) = delete;
  CachingTextMeasurer& operator=(const CachingTextMeasurer&) = delete;

  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override;
  std::optional<std::size_t> characterAt(std::string_view text, const TextStyle& style,
                                         double width, Point point) const override;

 private:
  struct Measured {
    std::optional<double> width;
    TextMetrics metrics;
  };
  // One text in one style and the widths it was measured at, oldest first.
  struct Entry {
    std::string text;
    TextStyle style;
    std::vector<Measured> sizes;
  };
  // Points into an entry of the list, or at what is being looked up.
  struct Key {
    std::string_view text;
    const TextStyle* style;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const;
  };
  using Entries = std::list<Entry>;

  static constexpr std::size_t kSizesPerText = 8;

  static const Measured* sizeAt(const Entry& entry, std::optional<double> width);
  void forgetAll() const;
  void evictBeyondLimits() const;

  std::shared_ptr<const TextMeasurer> measurer_;
  Limits limits_;
  // Most recently used first.
  mutable Entries entries_;
  mutable std::unordered_map<Key, Entries::iterator, KeyHash, KeyEqual> index_;
  mutable std::size_t sizes_ = 0;
  mutable std::size_t textBytes_ = 0;
  mutable std::uint64_t fontGeneration_ = 0;
};

}  // namespace platform::ui
