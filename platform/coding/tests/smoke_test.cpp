/*
 * Decodes a nested JSON document into structs through their codingFields tuples and encodes the
 * result again, checking the exact text.
 */
#include <gtest/gtest.h>
#include "platform/coding/coding.h"
namespace {
struct Inner { double x; std::optional<std::string> name;
  static constexpr auto codingFields() { return std::tuple{platform::field("x", &Inner::x), platform::field("name", &Inner::name)}; } };
struct Outer { std::vector<Inner> items; std::map<std::string, int> counts;
  static constexpr auto codingFields() { return std::tuple{platform::field("items", &Outer::items), platform::field("counts", &Outer::counts)}; } };
TEST(Smoke, RoundTrip) {
  platform::JSONDecoder d;
  auto o = d.decode<Outer>(R"({"items":[{"x":2.0},{"x":1.5,"name":"a/b"}],"counts":{"b":1,"a":2}})");
  platform::JSONEncoder e;
  // The text is not the input's: 2.0 becomes 2, the slash gains a backslash, the absent name is
  // left out, and the map puts "a" before "b".
  EXPECT_EQ(e.encodeToString(o), R"({"items":[{"x":2},{"x":1.5,"name":"a\/b"}],"counts":{"a":2,"b":1}})");
}
}
