#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "translation-keys/module_translations_protocol.h"

namespace lingoset::test {

// A translation source that records every key it is asked for and answers by
// a rule, by default "text of <key>".
class RecordingSource final : public ModuleTranslationsProtocol {
 public:
  using Answer = std::function<std::string(const std::string& key)>;

  explicit RecordingSource(Answer answer = textOf) : answer_(std::move(answer)) {}

  static std::string textOf(const std::string& key) { return "text of " + key; }
  static std::string keyItself(const std::string& key) { return key; }

  std::string getTranslation(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    asked_.push_back(key);
    return answer_(key);
  }

  std::vector<std::string> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

  void answerWith(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  mutable std::mutex mutex_;
  Answer answer_;
  mutable std::vector<std::string> asked_;
};

}  // namespace lingoset::test
