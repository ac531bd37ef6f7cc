/*
 * Flattens any error into one message and wraps it in a generic public error. The message starts
 * with the type name; the detail after it comes from the error itself for an IdvError, and
 * otherwise from its description, shortened by a regular expression where that matches.
 */
#include "Core/analytics/idv_error_conversion.h"

#include "Core/foundation/error_description.h"
#include "platform/text/regular_expression.h"

namespace core {

namespace {

// A case name before "(", then the sentence after "debugDescription:", one
// white-space character and a quote, up to the line's last quote.
constexpr std::string_view kDescriptionPattern = R"re(([a-zA-Z]*)\(.*debugDescription:\s"(.*)")re";

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += separator;
    result += pieces[i];
  }
  return result;
}

}  // namespace

std::vector<std::string> regexCaptures(std::string_view pattern, std::string_view text) {
  const auto expression = platform::RegularExpression::make(pattern);
  if (!expression) return {};
  const auto groups = expression->firstMatch(text);
  if (!groups) return {};
  std::vector<std::string> captures;
  // Group 0 is the whole match, so the captures start at 1.
  for (std::size_t i = 1; i < groups->size(); ++i) {
    if ((*groups)[i]) captures.push_back(*(*groups)[i]);
  }
  return captures;
}

namespace {

std::string detail(const std::exception_ptr& error) {
  try {
    // The rethrow only serves to find an IdvError; other errors, and null, go on to the
    // description below.
    if (error) std::rethrow_exception(error);
  } catch (const portica::IdvError& idvError) {
    return std::string(portica::caseName(idvError.type())) + ": " + idvError.message();
  } catch (...) {
  }
  const std::string text = errorDescription(error);
  // The text dataCorrupted(debugDescription: "Bad date") gives "dataCorrupted. Bad date".
  const auto captures = regexCaptures(kDescriptionPattern, text);
  return captures.empty() ? text : joined(captures, ". ");
}

}  // namespace

std::string errorMessage(const std::exception_ptr& error) {
  return unqualifiedTypeName(error) + ". " + detail(error);
}

// An IdvError passed in becomes genericException too, and its own type survives only in the
// message.
portica::IdvError makeIdvError(const std::exception_ptr& error) {
  return portica::IdvError(portica::IdvErrorType::genericException, errorMessage(error),
                           platform::UUID());
}

}  // namespace core
