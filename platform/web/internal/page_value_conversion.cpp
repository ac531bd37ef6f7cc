#include "platform/web/internal/page_value_conversion.h"

#include <glib-object.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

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
// {"#": offset, "n": length} where the array was. A long string (media
// bytes as base64 text, megabytes of it) is not written into the text
// either: it goes in a list beside the text, read at once, and the text
// holds {"s": its index}. Member names get a "." before them, so no member
// of the page's can look like those.
//
// The value's size is counted as it is walked, so that a value too large is
// refused before it is all walked.
constexpr const char* converterSource = R"JS(
(function (value, maximumDepth, maximumSize, longString) {
  const ancestors = [];
  const packed = [];
  let packedLength = 0;
  const longStrings = [];
  let size = 0;
  // Only the kind of refusal leaves, never the page's words.
  function refuse(kind) {
    throw new Error(kind);
  }
  function count(amount) {
    size += amount;
    if (size > maximumSize) refuse('tooLarge');
  }
  function onlyNumbers(array) {
    if (array.length === 0) return false;
    for (let i = 0; i < array.length; i++) {
      const v = array[i];
      if (typeof v !== 'number') return false;
      if (!Number.isFinite(v)) refuse('notJSON');
    }
    return true;
  }
  function convert(v, depth) {
    if (v === null || v === undefined) return null;
    switch (typeof v) {
      case 'boolean':
        return v;
      case 'string':
        count(v.length);
        if (v.length < longString) return v;
        // Read back as UTF-8 apart from the text: no lone surrogates.
        if (!v.isWellFormed()) refuse('notJSON');
        longStrings.push(v);
        return { s: longStrings.length - 1 };
      case 'number':
        if (!Number.isFinite(v)) refuse('notJSON');
        return v;
      case 'object':
        break;
      default:
        refuse('notJSON');
    }
    if (depth > maximumDepth) refuse('tooDeep');
    if (v instanceof Date) {
      if (Number.isNaN(v.getTime())) refuse('notJSON');
      return v.toISOString();
    }
    if (Array.isArray(v)) count(8 * v.length);
    if (Array.isArray(v) && onlyNumbers(v)) {
      packed.push(v);
      packedLength += v.length;
      return { '#': packedLength - v.length, n: v.length };
    }
    if (ancestors.includes(v)) refuse('cyclic');
    ancestors.push(v);
    let out;
    if (Array.isArray(v)) {
      out = new Array(v.length);
      for (let i = 0; i < v.length; i++) out[i] = convert(v[i], depth + 1);
    } else {
      const prototype = Object.getPrototypeOf(v);
      if (prototype !== Object.prototype && prototype !== null) refuse('notJSON');
      out = {};
      const keys = Object.keys(v);
      count(8 * keys.length);
      for (const key of keys) {
        count(key.length);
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
  return [text, numbers, longStrings];
})
)JS";

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

// The kit's functions are made once per context and kept as its globals:
// compiling one costs more than converting a small message, and a function
// called again runs faster. The context's own global holds them, so they go
// with the context; a JSCValue kept by the kit would keep the context alive
// (the engine lets its context go when idle and makes a new one). Only the
// kit's code runs in this context, never a page's.
constexpr const char* converterName = "__kitPageValueConverter";

// Strings this long or longer go beside the text: written into it, they
// would be copied twice more and read a character at a time.
constexpr double longString = 64 * 1024;

// Reads one member of a posted object without walking the rest: null when
// the value is no plain object (as the converter tells them), false when the
// member is no string short enough, else the string.
constexpr const char* memberReaderSource = R"JS(
(function (value, name, maximumLength) {
  if (value === null || typeof value !== 'object') return null;
  const prototype = Object.getPrototypeOf(value);
  if (prototype !== Object.prototype && prototype !== null) return null;
  const member = Object.prototype.hasOwnProperty.call(value, name) ? value[name] : undefined;
  return typeof member === 'string' && member.length <= maximumLength ? member : false;
})
)JS";
constexpr const char* memberReaderName = "__kitPageMemberReader";

// The kit's function `name` in the context, made from `source` on first use.
Owned<JSCValue> kitFunction(JSCContext* context, const char* name, const char* source) {
  Owned<JSCValue> kept(jsc_context_get_value(context, name));
  if (kept && jsc_value_is_function(kept.get())) return kept;
  Owned<JSCValue> made(jsc_context_evaluate(context, source, -1));
  jsc_context_set_value(context, name, made.get());
  return made;
}

// The reader's answer for `value`; null when the call failed.
Owned<JSCValue> readMember(JSCValue* value, const char* name, std::size_t maximumLength) {
  JSCContext* context = jsc_value_get_context(value);
  Owned<JSCValue> reader = kitFunction(context, memberReaderName, memberReaderSource);
  Owned<JSCValue> read(jsc_value_function_call(reader.get(), JSC_TYPE_VALUE, value, G_TYPE_STRING,
                                               name, G_TYPE_DOUBLE,
                                               static_cast<double>(maximumLength), G_TYPE_NONE));
  if (jsc_context_get_exception(context) != nullptr) {
    jsc_context_clear_exception(context);
    return nullptr;
  }
  return read;
}

// The converter's refusal; the engine's own failures (out of memory, say)
// leave no value the kit could hold either.
ScriptValueRefusal refusalNamed(std::string_view name) {
  if (name == "cyclic") return ScriptValueRefusal::cyclic;
  if (name == "tooDeep") return ScriptValueRefusal::tooDeep;
  if (name == "tooLarge") return ScriptValueRefusal::tooLarge;
  return ScriptValueRefusal::notJSON;
}

}  // namespace

bool isPlainPageObject(JSCValue* value) {
  Owned<JSCValue> read = readMember(value, "", 0);
  return read && !jsc_value_is_null(read.get());
}

std::optional<std::string> pageObjectTextMember(JSCValue* value, std::string_view name,
                                                std::size_t maximumLength) {
  const std::string key(name);
  Owned<JSCValue> read = readMember(value, key.c_str(), maximumLength);
  if (!read || !jsc_value_is_string(read.get())) return std::nullopt;
  gchar* text = jsc_value_to_string(read.get());
  std::string member = text;
  g_free(text);
  return member;
}

std::optional<ScriptValue> convertPageValue(JSCValue* value, ScriptValueRefusal& refusal) {
  JSCContext* context = jsc_value_get_context(value);
  Owned<JSCValue> converter = kitFunction(context, converterName, converterSource);
  Owned<JSCValue> converted(jsc_value_function_call(
      converter.get(), JSC_TYPE_VALUE, value, G_TYPE_INT, ScriptValue::maximumDepth, G_TYPE_DOUBLE,
      static_cast<double>(ScriptValue::maximumSize), G_TYPE_DOUBLE, longString, G_TYPE_NONE));
  if (JSCException* exception = jsc_context_get_exception(context)) {
    refusal = refusalNamed(jsc_exception_get_message(exception));
    jsc_context_clear_exception(context);
    return std::nullopt;
  }
  // The converter nests no deeper than the reader reads; text the reader
  // cannot take holds a lone surrogate, which no JSON reader takes.
  refusal = ScriptValueRefusal::notJSON;
  if (!converted || !jsc_value_is_array(converted.get())) return std::nullopt;
  Owned<JSCValue> text(jsc_value_object_get_property_at_index(converted.get(), 0));
  Owned<JSCValue> numbers(jsc_value_object_get_property_at_index(converted.get(), 1));
  Owned<JSCValue> stringList(jsc_value_object_get_property_at_index(converted.get(), 2));
  if (!jsc_value_is_string(text.get()) || !jsc_value_is_typed_array(numbers.get()) ||
      !jsc_value_is_array(stringList.get())) {
    return std::nullopt;
  }
  Owned<JSCValue> stringCount(jsc_value_object_get_property(stringList.get(), "length"));
  std::vector<std::string> longStrings(
      static_cast<std::size_t>(std::max(jsc_value_to_int32(stringCount.get()), 0)));
  for (std::size_t i = 0; i < longStrings.size(); ++i) {
    Owned<JSCValue> string(
        jsc_value_object_get_property_at_index(stringList.get(), static_cast<guint>(i)));
    GBytes* utf8 =
        jsc_value_is_string(string.get()) ? jsc_value_to_string_as_bytes(string.get()) : nullptr;
    if (utf8 == nullptr) return std::nullopt;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(utf8, &size));
    longStrings[i].assign(data != nullptr ? data : "", size);
    g_bytes_unref(utf8);
  }
  gsize count = 0;
  const auto* first =
      static_cast<const double*>(jsc_value_typed_array_get_data(numbers.get(), &count));
  gchar* json = jsc_value_to_string(text.get());
  auto result = readPageValueText(json, std::span<const double>(first, count), longStrings);
  g_free(json);
  return result;
}

}  // namespace platform::detail
