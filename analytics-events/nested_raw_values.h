#pragma once
// Raw values for an enumeration declared inside a class template, where one
// instantiation per event gives each event an enumeration of its own.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/coding/raw_value.h"

// Declares rawValueTable and typeNameOf for `Enum` as hidden friends, found
// through the enumeration. `Tag::name` is the event's name: errors call the
// type "Event::Enum", as when the event declared it itself.
#define EVENTLINE_NESTED_RAW_VALUES(Tag, Enum, CASES)                    \
  friend constexpr auto rawValueTable(Enum) {                            \
    using RawEnum_ = Enum;                                               \
    return std::array{CASES(PLATFORM_RAW_ENTRY_)};                       \
  }                                                                      \
  friend std::string_view typeNameOf(Enum) {                             \
    static const std::string name = std::string(Tag::name) + "::" #Enum; \
    return name;                                                         \
  }
