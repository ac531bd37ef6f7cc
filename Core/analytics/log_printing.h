#pragma once
// Printers receive the records of log calls. A logger's calls reach its
// printer from several threads at once and in any order: a printer must
// accept concurrent calls and must not rely on the order of records.

#include <memory>
#include <vector>

#include "Core/analytics/printable_log.h"

namespace core {

class LogPrinting {
 public:
  virtual ~LogPrinting() = default;
  virtual void print(const PrintableLog& log) = 0;
};

// Hands each record to every printer of the list, in order, on the calling
// thread. The kit's loggers print through one; its list is empty under a
// test runner.
struct MultiLogPrinter : LogPrinting {
  explicit MultiLogPrinter(std::vector<std::shared_ptr<LogPrinting>> loggers = {})
      : loggers(std::move(loggers)) {}

  void print(const PrintableLog& log) override {
    for (const auto& printer : loggers) printer->print(log);
  }

  std::vector<std::shared_ptr<LogPrinting>> loggers;
};

}  // namespace core
