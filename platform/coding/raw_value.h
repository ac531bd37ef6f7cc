#pragma once
// Enumerations with string raw values.
//
// An enumeration opts in by declaring, in its own namespace, a function
// `rawValueTable(E)` that returns its cases with their raw values in
// declaration order, and `typeNameOf(E)`. The X-macro helpers below write
// both from one case list, so the enum and its table cannot drift:
//
//   #define CAPTURE_MODULE_CASES(X) X(document) X(backVideo, "back_video")
//   enum class CaptureModule { CAPTURE_MODULE_CASES(PLATFORM_ENUM_CASE) };
//   PLATFORM_RAW_VALUES(CaptureModule, CAPTURE_MODULE_CASES)
//
// A case written X(name) has the raw value "name"; X(name, "raw") has "raw".
// Raw values compare exactly: no trimming, no case folding.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

template <class E>
concept RawValueEnum = std::is_enum_v<E> && requires(E e) {
  {rawValueTable(e)};
  { typeNameOf(e) } -> std::convertible_to<std::string_view>;
};

template <RawValueEnum E>
inline constexpr auto rawValuesOf = rawValueTable(E{});

template <RawValueEnum E>
constexpr std::string_view rawValue(E value) {
  for (const auto& [c, raw] : rawValuesOf<E>) {
    if (c == value) return raw;
  }
  return {};
}

template <RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
  for (const auto& [c, raw] : rawValuesOf<E>) {
    if (raw == text) return c;
  }
  return std::nullopt;
}

template <RawValueEnum E>
constexpr auto allCases() {
  std::array<E, rawValuesOf<E>.size()> cases{};
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = rawValuesOf<E>[i].first;
  return cases;
}

template <RawValueEnum E>
constexpr std::string_view typeName() {
  return typeNameOf(E{});
}

}  // namespace platform

#define PLATFORM_ENUM_CASE(name, ...) name,
#define PLATFORM_RAW_FIRST_(first, ...) first
#define PLATFORM_RAW_OF_(name, ...) PLATFORM_RAW_FIRST_(__VA_ARGS__ __VA_OPT__(, ) #name)
#define PLATFORM_RAW_ENTRY_(name, ...) \
  std::pair<RawEnum_, std::string_view>{RawEnum_::name, PLATFORM_RAW_OF_(name, __VA_ARGS__)},

// Declares rawValueTable and typeNameOf for `Enum` from its case list.
#define PLATFORM_RAW_VALUES(Enum, CASES)           \
  constexpr auto rawValueTable(Enum) {             \
    using RawEnum_ = Enum;                         \
    return std::array{CASES(PLATFORM_RAW_ENTRY_)}; \
  }                                                \
  constexpr std::string_view typeNameOf(Enum) {    \
    return #Enum;                                  \
  }
