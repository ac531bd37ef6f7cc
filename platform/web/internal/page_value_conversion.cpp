#include "platform/web/internal/page_value_conversion.h"

#include <glib-object.h>

#include <memory>
#include <span>

#include "platform/web/internal/script_value_reader.h"

namespace platform::detail {
namespace {

// Runs inside the engine's own script context, where walking the value is
// cheap: the value comes back as JSON text, in the form readPageValueText
// reads. Only ancestors are remembered, so a value shared by two members is
// fine and only a cycle is refused.
//
// An array of numbers only (a page's image bytes, millions of them) is not
// written as text: its numbers go into one Float64Array handed over beside
// the text, which the kit reads in place, and the text holds
// {"#": offset, "n": length} where the array was. Member names get a "."
// before them, so no member of the page's can look like that.
constexpr const char* converterSource = R"JS(
(function (value, maximumDepth) {
  const ancestors = [];
  const packed = [];
  let packedLength = 0;
  function onlyNumbers(array) {
    if (array.length === 0) return false;
    for (let i = 0; i < array.length; i++) {
      const v = array[i];
      if (typeof v !== 'number') return false;
      if (!Number.isFinite(v)) throw new Error('the number ' + v + ' is no JSON value');
    }
    return true;
  }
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
    if (Array.isArray(v) && onlyNumbers(v)) {
      packed.push(v);
      packedLength += v.length;
      return { '#': packedLength - v.length, n: v.length };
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
        if (member !== undefined) out['.' + key] = convert(member, depth + 1);
      }
    }
    ancestors.pop();
    return out;
  }
  const text = JSON.stringify(convert(value, 1));
  const numbers = new Float64Array(packedLength);
  let at = 0;
  // A plain loop: TypedArray.prototype.set takes a generic path for ordinary
  // arrays, many times slower once the loop is compiled.
  for (const array of packed) {
    for (let i = 0; i < array.length; i++) numbers[at++] = array[i];
  }
  return [text, numbers];
})
)JS";

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

// The converter made once per context and kept as one of its globals:
// compiling it costs more than converting a small message, and a function
// called again runs faster. The context's own global holds it, so it goes
// with the context; a JSCValue kept by the kit would keep the context alive
// (the engine lets its context go when idle and makes a new one). Only the
// kit's code runs in this context, never a page's.
constexpr const char* converterName = "__kitPageValueConverter";

Owned<JSCValue> converterFor(JSCContext* context) {
  Owned<JSCValue> kept(jsc_context_get_value(context, converterName));
  if (kept && jsc_value_is_function(kept.get())) return kept;
  Owned<JSCValue> made(jsc_context_evaluate(context, converterSource, -1));
  jsc_context_set_value(context, converterName, made.get());
  return made;
}

}  // namespace

std::optional<ScriptValue> convertPageValue(JSCValue* value, std::string& reason) {
  JSCContext* context = jsc_value_get_context(value);
  Owned<JSCValue> converter = converterFor(context);
  Owned<JSCValue> converted(jsc_value_function_call(
      converter.get(), JSC_TYPE_VALUE, value, G_TYPE_INT, ScriptValue::maximumDepth, G_TYPE_NONE));
  if (JSCException* exception = jsc_context_get_exception(context)) {
    reason = jsc_exception_get_message(exception);
    jsc_context_clear_exception(context);
    return std::nullopt;
  }
  reason = "no JSON value";
  if (!converted || !jsc_value_is_array(converted.get())) return std::nullopt;
  Owned<JSCValue> text(jsc_value_object_get_property_at_index(converted.get(), 0));
  Owned<JSCValue> numbers(jsc_value_object_get_property_at_index(converted.get(), 1));
  if (!jsc_value_is_string(text.get()) || !jsc_value_is_typed_array(numbers.get())) {
    return std::nullopt;
  }
  gsize count = 0;
  const auto* first =
      static_cast<const double*>(jsc_value_typed_array_get_data(numbers.get(), &count));
  gchar* json = jsc_value_to_string(text.get());
  auto result = readPageValueText(json, std::span<const double>(first, count));
  g_free(json);
  return result;
}

}  // namespace platform::detail
