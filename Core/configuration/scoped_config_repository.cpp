/*
 * Keeps the current configuration and the values resolved from it behind one mutex. A query goes
 * to the cache, then the current configuration, then the defaults, then the type's default value.
 * Failures are gathered under the lock and logged after it is released.
 */
#include "Core/configuration/scoped_config_repository.h"

namespace core {

// defaults_ is declared before scopedConfig_ and so is initialised first; the copy must come from
// the member, as the parameter has been moved from.
DefaultScopedConfigRepository::DefaultScopedConfigRepository(std::shared_ptr<const Logging> logger,
                                                             ScopedConfig defaults)
    : logger_(std::move(logger)), defaults_(std::move(defaults)), scopedConfig_(defaults_) {}

DefaultScopedConfigRepository::DefaultScopedConfigRepository(std::shared_ptr<const Logging> logger,
                                                             const platform::Data& data,
                                                             ScopedConfig defaults)
    : DefaultScopedConfigRepository(std::move(logger), std::move(defaults)) {
  merge(data);
}

void DefaultScopedConfigRepository::log(const std::vector<Failure>& failures) const {
  if (!logger_) return;
  for (const auto& failure : failures) {
    // Runs without the mutex, which is not recursive: a logger that called back into the
    // repository would otherwise deadlock.
    logger_->error(failure.error, [&] { return failure.message; });
  }
}

void DefaultScopedConfigRepository::mergeLocked(const platform::Data& data,
                                                std::vector<Failure>& failures) {
  try {
    // The merged configuration is built completely before it is assigned. If reading the data
    // throws, earlier merges are dropped too.
    scopedConfig_ = scopedConfig_.merging(ScopedConfig::fromData(data));
  } catch (...) {
    failures.push_back({std::current_exception(), "Failed merging"});
    scopedConfig_ = defaults_;
  }
}

void DefaultScopedConfigRepository::merge(const platform::Data& data) {
  std::vector<Failure> failures;
  {
    std::lock_guard lock(mutex_);
    mergeLocked(data, failures);
  }
  log(failures);
}

void DefaultScopedConfigRepository::update(const platform::Data& data) {
  std::vector<Failure> failures;
  {
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that replaces the configuration, so no query can pair an old
    // value with the new state.
    cache_.clear();
    scopedConfig_ = defaults_;
    mergeLocked(data, failures);
  }
  log(failures);
}

std::any DefaultScopedConfigRepository::scopedConfig(const Query& query) {
  std::vector<Failure> failures;
  std::any value;
  {
    std::lock_guard lock(mutex_);
    // The key covers only the scope, so the configuration type is compared too; a value of another
    // type would fail the caller's any_cast.
    if (const auto cached = cache_.find(query.cacheKey);
        cached != cache_.end() && cached->second.first == query.type) {
      return cached->second.second;
    }
    const std::string where = query.root + ", " + query.scope.printed;
    try {
      value = query.decode(scopedConfig_.resolvedSection(query.root, query.scope));
    } catch (...) {
      failures.push_back({std::current_exception(), "Failed resolving " + where});
      try {
        value = query.decode(defaults_.resolvedSection(query.root, query.scope));
      } catch (...) {
        failures.push_back({std::current_exception(), "Failed resolving from defaults " + where});
        value = query.defaultValue();
      }
    }
    // Fallback values are kept as well, so a repeated query served from the cache does not log the
    // failure again.
    cache_.insert_or_assign(query.cacheKey, std::pair(query.type, value));
  }
  log(failures);
  return value;
}

}  // namespace core
