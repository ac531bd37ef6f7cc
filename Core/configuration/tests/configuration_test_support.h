/*
 * Gives tests real files on disk, translation sources with fixed texts and a logger whose output
 * can be read back. The scripted factory creates providers from its table and notes each question,
 * so a test can check both the result and the order of calls. The recorder prints through a serial
 * queue, which it drains before it hands out records. The lists of asked and created locales are
 * guarded by one lock, because tests call the factory from several threads.
 */
#pragma once
// Shared helpers of the configuration, translation and permission tests: a
// temporary folder of real files, scripted translation sources and a main
// bundle of our own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/analytics/default_logger.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/configuration/supported_corvane_locales_provider.h"
#include "Core/configuration/translation_providing.h"
#include "Core/foundation/json.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/dispatch/serial_queue.h"
#include "tests/support/row_name.h"

namespace core::testing {

// JSON from text, and the text of JSON (members sorted, compact).
inline JSON jsonOf(const std::string& text) {
  // Text that does not decode throws out of the helper and fails the calling test.
  return platform::JSONDecoder().decode<JSON>(text);
}
inline std::string textOf(const JSON& value) {
  return platform::JSONEncoder().encode(value).toString();
}

// A folder of its own for one test, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // This is null outside a running test, so a folder can be made only inside one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart, the suite and test names keep tests apart. Two
    // folders in one test would share a path, and the second would empty the first.
    path_ = std::filesystem::temp_directory_path() /
            ("core-configuration-" + std::to_string(::getpid()) + "-" +
             kit::testing::testName(test->test_suite_name()) + "-" +
             kit::testing::testName(test->name()));
    // Clears what an interrupted run with the same process id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // Gives the owner full rights on the folder again, in case a test took them away; otherwise
    // the removal could fail. The error code forms are used so that the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the first is still in use.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the text to the file, making its folders.
  std::filesystem::path write(const std::filesystem::path& relative,
                              const std::string& text) const {
    // The path must be relative: joining an absolute one would replace the folder's own path.
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the path is returned. An existing file is replaced.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// A source that serves the locales it is given and answers from its texts;
// it counts what it is asked. Safe from any thread.
class ScriptedTranslationFactory : public TranslationProviderFactory {
 public:
  // Holds its own copy of the texts, so it does not depend on the factory that made it.
  struct Provider : TranslationProviding {
    Provider(std::string module, CorvaneLocale locale, std::map<std::string, std::string> texts,
             bool fails)
        : module_(std::move(module)),
          locale_(std::move(locale)),
          texts_(std::move(texts)),
          fails_(fails) {}
    const std::string& module() const override { return module_; }
    const CorvaneLocale& locale() const override { return locale_; }
    void initialise(std::stop_token) override {
      // The failure comes from initialising, not from creating, so the factory has already noted
      // the provider by then.
      if (fails_) throw std::runtime_error("initialisation of " + locale_.identifier() + " failed");
    }
    std::optional<std::string> getTranslation(const std::string& key) const override {
      const auto found = texts_.find(key);
      if (found == texts_.end()) return std::nullopt;
      return found->second;
    }
    std::string module_;
    CorvaneLocale locale_;
    std::map<std::string, std::string> texts_;
    bool fails_;
  };

  // Locale identifier -> key -> text; the identifiers are normalised.
  explicit ScriptedTranslationFactory(
      std::map<std::string, std::map<std::string, std::string>> texts,
      bool initialisationFails = false)
      : initialisationFails_(initialisationFails) {
    // Two spellings of one locale fall on the same key, and the first one in map order is kept.
    for (auto& [locale, keys] : texts) texts_.emplace(CorvaneLocale(locale).identifier(), keys);
  }

  std::shared_ptr<TranslationProviding> create(const std::string& module,
                                               const CorvaneLocale& locale) const override {
    std::lock_guard lock(mutex_);
    // Written as module and locale, for example "document/fr".
    created_.push_back(module + "/" + locale.identifier());
    const auto found = texts_.find(locale.identifier());
    // A locale without texts gets an empty provider, not a null pointer.
    return std::make_shared<Provider>(
        module, locale,
        found == texts_.end() ? std::map<std::string, std::string>{} : found->second,
        initialisationFails_);
  }
  bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token) const override {
    std::lock_guard lock(mutex_);
    asked_.push_back(locale.identifier());
    // A locale listed with an empty map counts as served.
    return texts_.contains(locale.identifier());
  }

  std::vector<std::string> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  std::vector<std::string> created() const {
    std::lock_guard lock(mutex_);
    return created_;
  }

 private:
  std::map<std::string, std::map<std::string, std::string>> texts_;
  bool initialisationFails_;
  mutable std::mutex mutex_;
  // Mutable, because the interface's methods are const and still have to note their calls.
  mutable std::vector<std::string> asked_;
  mutable std::vector<std::string> created_;
};

// A logger whose records a test reads once they are all printed.
class RecordedLogs {
 public:
  explicit RecordedLogs(LoggerLabel label)
      : logger_(std::make_shared<DefaultLogger>(label, printer_, queue_)) {}

  const std::shared_ptr<DefaultLogger>& logger() const { return logger_; }

  // Every record logged so far.
  std::vector<PrintableLog> records() const {
    // The queue runs its work in order, so waiting for an empty task means that everything logged
    // earlier has been printed.
    queue_->sync([] {});
    return printer_->records();
  }
  // Their messages.
  std::vector<std::string> messages() const {
    std::vector<std::string> found;
    for (const auto& record : records()) found.push_back(record.log);
    return found;
  }

 private:
  std::shared_ptr<RecordingPrinter> printer_ = std::make_shared<RecordingPrinter>();
  std::shared_ptr<platform::SerialQueue> queue_ =
      std::make_shared<platform::SerialQueue>("configuration-test-log");
  // Declared last, because members are initialised in this order and the logger is built from the
  // printer and the queue.
  std::shared_ptr<DefaultLogger> logger_;
};

struct FixedPreferredLocalizations : PreferredLocalizationsProtocol {
  explicit FixedPreferredLocalizations(std::vector<std::string> localizations)
      : localizations(std::move(localizations)) {}
  std::vector<std::string> preferredLocalizations() const override { return localizations; }
  std::vector<std::string> localizations;
};

}  // namespace core::testing
