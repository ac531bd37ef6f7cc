// The converter kept in each script context: it must neither keep its
// context alive nor be spoilt by a value it refused.

#include "platform/web/internal/page_value_conversion.h"

#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

namespace platform::testing {
namespace {

// A context on one machine kept for the whole run: a machine torn down trips
// the undefined-behaviour sanitizer inside the engine, built without type
// information. The web engine sets the script engine up for the process
// first (its view class does): a script engine set up on its own before
// leaves every later web view of the process without a working page.
JSCContext* newContext() {
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
  static JSCVirtualMachine* const machine = jsc_virtual_machine_new();
  return jsc_context_new_with_virtual_machine(machine);
}

// The value of `script` in `context`, converted.
std::optional<ScriptValue> convertIn(JSCContext* context, const char* script,
                                     ScriptValueRefusal& refusal) {
  JSCValue* value = jsc_context_evaluate(context, script, -1);
  auto converted = detail::convertPageValue(value, refusal);
  g_object_unref(value);
  return converted;
}

std::optional<ScriptValue> convertIn(JSCContext* context, const char* script) {
  ScriptValueRefusal refusal{};
  return convertIn(context, script, refusal);
}

void markGone(gpointer gone, GObject*) {
  *static_cast<bool*>(gone) = true;
}

TEST(PageValueConversionTest, LeavesItsContextFreeToGo) {
  JSCContext* context = newContext();
  bool gone = false;
  g_object_weak_ref(G_OBJECT(context), markGone, &gone);
  EXPECT_EQ(convertIn(context, "({ a: [1, 2] })"),
            ScriptValue(ScriptValue::Object{{"a", ScriptValue::Numbers{1, 2}}}));
  g_object_unref(context);
  EXPECT_TRUE(gone);
}

TEST(PageValueConversionTest, ConvertsInEachContextAndAfterARefusal) {
  JSCContext* first = newContext();
  JSCContext* second = newContext();
  const ScriptValue expected = ScriptValue::Object{{"type", "ping"}, {"n", 1}};
  const char* message = "({ type: 'ping', n: 1 })";

  EXPECT_EQ(convertIn(first, message), expected);
  EXPECT_EQ(convertIn(second, message), expected);
  ScriptValueRefusal refusal{};
  EXPECT_EQ(convertIn(first, "const cycle = []; cycle.push(cycle); cycle", refusal), std::nullopt);
  EXPECT_EQ(refusal, ScriptValueRefusal::cyclic);
  EXPECT_EQ(convertIn(first, message), expected);
  EXPECT_EQ(convertIn(second, message), expected);

  g_object_unref(first);
  g_object_unref(second);
}

}  // namespace
}  // namespace platform::testing
