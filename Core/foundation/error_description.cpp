/*
 * Turns a std::exception_ptr into a type name, a text or an error object by rethrowing it and
 * letting the catch clauses classify it, so the order of the clauses matters. Type names come from
 * the kit's error itself or from the demangled runtime type, which is split at "::" and joined
 * with dots. Each function that rethrows answers a null pointer first, since rethrowing null is
 * undefined behaviour.
 */
#include "Core/foundation/error_description.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "platform/coding/coding_error.h"
#include "platform/http/url.h"
#include "platform/http/url_error.h"
#include "public-api/kit_error.h"

namespace core {

namespace {

std::string demangled(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the holder must release it with std::free,
  // not delete.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the raw name from the type information is used, so there is still a name
  // to report.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// "std::filesystem::__cxx11::filesystem_error" -> "std.filesystem.filesystem_error"
std::string dotted(std::string_view name) {
  std::string result;
  std::size_t start = 0;
  // Each pass takes one piece. For "a::b" the first ends at 1 and the next starts at 3; that one
  // ends at 4, the size, and start becomes 6, which ends the loop.
  while (start <= name.size()) {
    auto end = name.find("::", start);
    if (end == std::string_view::npos) end = name.size();
    auto piece = name.substr(start, end - start);
    // A tag is cut off together with all that follows it in the piece: "error[abi:cxx11]" becomes
    // "error".
    if (const auto tag = piece.find("[abi:"); tag != std::string_view::npos) {
      piece = piece.substr(0, tag);
    }
    if (piece != "__cxx11") {
      if (!result.empty()) result += '.';
      result += piece;
    }
    start = end + 2;
  }
  return result;
}

std::string_view decodingKindName(platform::DecodingError::Kind kind) {
  switch (kind) {
    case platform::DecodingError::Kind::typeMismatch:
      return "typeMismatch";
    case platform::DecodingError::Kind::valueNotFound:
      return "valueNotFound";
    case platform::DecodingError::Kind::keyNotFound:
      return "keyNotFound";
    case platform::DecodingError::Kind::dataCorrupted:
      return "dataCorrupted";
  }
  return "decodingError";
}

std::string caseDescription(std::string_view caseName, const platform::CodingPath& path,
                            const std::string& sentence) {
  return std::string(caseName) + "(" + path.description() + ", debugDescription: \"" + sentence +
         "\")";
}

}  // namespace

std::string qualifiedTypeName(const std::type_info& type) {
  return dotted(demangled(type));
}

std::string qualifiedTypeName(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const portica::KitError& kitError) {
    // The kit's errors name themselves, so this clause must stay ahead of the catch-all, which
    // would report the C++ type instead.
    return std::string(kitError.typeName());
  } catch (...) {
    // A catch-all gives no object to ask, so the type comes from the C++ ABI. The call works only
    // while the exception is being handled, that is, inside this clause.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? qualifiedTypeName(*type) : "unknown";
  }
}

std::string unqualifiedTypeName(const std::exception_ptr& error) {
  const std::string qualified = qualifiedTypeName(error);
  const auto dot = qualified.rfind('.');
  // In "platform.DecodingError" the dot is at index 8, so the result starts at 9. A name without a
  // dot is returned whole, the empty name of a null pointer included.
  return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

std::string errorDescription(const std::exception_ptr& error) {
  if (!error) return "nil";
  try {
    std::rethrow_exception(error);
  } catch (const platform::DecodingError& decoding) {
    const auto& context = decoding.context();
    // The context's path ends at the container, so a key carried by the error is appended to show
    // which entry is meant.
    const auto path =
        decoding.key() ? context.codingPath.appending(*decoding.key()) : context.codingPath;
    return caseDescription(decodingKindName(decoding.kind()), path, context.debugDescription);
  } catch (const platform::EncodingError& encoding) {
    return caseDescription("invalidValue", encoding.context().codingPath,
                           encoding.context().debugDescription);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown error";
  }
}

std::optional<ErrorObject> errorObject(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const platform::URLError& urlError) {
    return ErrorObject{"URLErrorDomain",
                       static_cast<std::int64_t>(urlError.code()),
                       {{"failingURL", platform::addressForRecords(urlError.failingURL())},
                        {"description", urlError.what()}}};
  } catch (const std::filesystem::filesystem_error& fileError) {
    // filesystem_error derives from std::system_error, so its clause must stay above that one, or
    // the paths would be lost.
    UntypedMap userInfo{{"path", fileError.path1().string()}, {"description", fileError.what()}};
    if (!fileError.path2().empty()) userInfo.emplace("path2", fileError.path2().string());
    return ErrorObject{"FileSystemErrorDomain", fileError.code().value(), std::move(userInfo)};
  } catch (const std::system_error& systemError) {
    const auto& category = systemError.code().category();
    // Categories compare by identity, not by name, so a custom category keeps its own name as the
    // domain.
    const bool errorNumber =
        category == std::generic_category() || category == std::system_category();
    return ErrorObject{errorNumber ? "POSIXErrorDomain" : category.name(),
                       systemError.code().value(),
                       {{"description", systemError.what()}}};
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace core
