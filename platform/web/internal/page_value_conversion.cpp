#include "platform/web/internal/page_value_conversion.h"

#include <glib-object.h>

#include <memory>

namespace platform::detail {
namespace {

// Runs inside the engine's own script context, where walking the value is
// cheap: the value comes back as JSON text. Only ancestors are remembered, so
// a value shared by two members is fine and only a cycle is refused.
constexpr const char* converterSource = R"JS(
(function (value, maximumDepth) {
  const ancestors = [];
  function convert(v, depth) {
    if (v === null || v === undefined) return null;
    switch (typeof v) {
      case 'boolean':
      case 'string':
        return v;
      case 'number':
        if (!Number.isFinite(v)) throw new Error('the number ' + v + ' is no JSON value');
        return v;
      case 'object':
        break;
      default:
        throw new Error('a ' + typeof v + ' is no JSON value');
    }
    if (depth > maximumDepth) throw new Error('nested deeper than ' + maximumDepth);
    if (v instanceof Date) {
      if (Number.isNaN(v.getTime())) throw new Error('an invalid date is no JSON value');
      return v.toISOString();
    }
    if (ancestors.includes(v)) throw new Error('the value is cyclic');
    ancestors.push(v);
    let out;
    if (Array.isArray(v)) {
      out = new Array(v.length);
      for (let i = 0; i < v.length; i++) out[i] = convert(v[i], depth + 1);
    } else {
      const prototype = Object.getPrototypeOf(v);
      if (prototype !== Object.prototype && prototype !== null) {
        const name = (v.constructor && v.constructor.name) || 'object';
        throw new Error('a ' + name + ' is no JSON value');
      }
      out = {};
      for (const key of Object.keys(v)) {
        const member = v[key];
        if (member !== undefined) out[key] = convert(member, depth + 1);
      }
    }
    ancestors.pop();
    return out;
  }
  return JSON.stringify(convert(value, 1));
})
)JS";

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

}  // namespace

std::optional<ScriptValue> convertPageValue(JSCValue* value, std::string& reason) {
  JSCContext* context = jsc_value_get_context(value);
  // Made afresh each time (tens of microseconds): kept on the context, it
  // would keep the context alive through its own reference.
  Owned<JSCValue> converter(jsc_context_evaluate(context, converterSource, -1));
  Owned<JSCValue> text(jsc_value_function_call(converter.get(), JSC_TYPE_VALUE, value, G_TYPE_INT,
                                               ScriptValue::maximumDepth, G_TYPE_NONE));
  if (JSCException* exception = jsc_context_get_exception(context)) {
    reason = jsc_exception_get_message(exception);
    jsc_context_clear_exception(context);
    return std::nullopt;
  }
  reason = "no JSON value";
  if (!text || !jsc_value_is_string(text.get())) return std::nullopt;
  gchar* json = jsc_value_to_string(text.get());
  auto converted = ScriptValue::fromJSONText(json);
  g_free(json);
  return converted;
}

}  // namespace platform::detail
