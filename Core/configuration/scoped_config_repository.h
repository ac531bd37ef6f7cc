#pragma once
// The run's scoped configurations: the kit's defaults with the remote
// configuration merged over them. Asking never fails: what cannot be
// resolved from the configuration is resolved from the defaults alone, and
// failing that is the type's default value, each fallback logged at level
// error. A value resolved for a scope value is kept for the rest of the run
// and given again, whatever changes after, until update().
//
// Precedence, lowest first: the defaults' section, the remote section, the
// defaults' matching overrides, the remote's matching overrides.

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/configuration/scoped_config.h"

namespace core {

class ScopedConfigRepository {
 public:
  virtual ~ScopedConfigRepository() = default;

  // The configuration becomes the defaults with `data` (a JSON object)
  // merged over them, and nothing resolved is kept.
  virtual void update(const platform::Data& data) = 0;

  // The value of A for the scope value (a value that encodes to a JSON
  // object; scopes that encode alike are one).
  template <ScopedConfigurable A, class Scope>
  A scopedConfig(const Scope& scope) {
    const ScopePoint point = ScopePoint::of(scope);
    Query query{
        std::string(A::configRoot),
        typeid(A),
        {typeid(Scope), point.printed},
        point,
        [](const JSON& section) { return std::any(ScopedConfig::decodeSection<A>(section)); },
        [] { return std::any(core::defaultValue<A>()); }};
    return std::any_cast<A>(scopedConfig(query));
  }

 protected:
  struct Query {
    std::string root;
    std::type_index type;
    // The scope's type and printed form: what the cache keeps values by.
    std::pair<std::type_index, std::string> cacheKey;
    ScopePoint scope;
    std::function<std::any(const JSON&)> decode;
    std::function<std::any()> defaultValue;
  };
  virtual std::any scopedConfig(const Query& query) = 0;
};

class DefaultScopedConfigRepository : public ScopedConfigRepository {
 public:
  // The defaults are the kit's unless a test gives its own.
  explicit DefaultScopedConfigRepository(std::shared_ptr<const Logging> logger,
                                         ScopedConfig defaults = ScopedConfig::defaultValue());
  // As above, then `data` merged in; data that is not a JSON object is
  // logged ("Failed merging") and the defaults stay.
  DefaultScopedConfigRepository(std::shared_ptr<const Logging> logger, const platform::Data& data,
                                ScopedConfig defaults = ScopedConfig::defaultValue());

  void update(const platform::Data& data) override;
  // Merges `data` over the current configuration; kept values stay. Data
  // that is not a JSON object is logged and the configuration becomes the
  // defaults again.
  void merge(const platform::Data& data);

  using ScopedConfigRepository::scopedConfig;

 protected:
  std::any scopedConfig(const Query& query) override;

 private:
  // A failure to log once the lock is released.
  struct Failure {
    std::exception_ptr error;
    std::string message;
  };
  void mergeLocked(const platform::Data& data, std::vector<Failure>& failures);
  void log(const std::vector<Failure>& failures) const;

  std::shared_ptr<const Logging> logger_;
  const ScopedConfig defaults_;
  std::mutex mutex_;
  ScopedConfig scopedConfig_;
  std::map<std::pair<std::type_index, std::string>, std::pair<std::type_index, std::any>> cache_;
};

}  // namespace core
