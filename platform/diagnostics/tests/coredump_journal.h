#pragma once
// Writes real journal files for tests: the entries in the journal's export
// format, imported by systemd-journal-remote.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace platform::testing {

struct JournalEntry {
  // Microseconds since the epoch.
  std::uint64_t realtime = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

// An entry as systemd-coredump writes it for a crash of the executable.
inline JournalEntry coredumpEntry(const std::string& executable, std::uint64_t crashTime,
                                  const std::string& signal, const std::string& message) {
  return {crashTime + 1000,
          {{"MESSAGE_ID", "fc2e22bc6ee647b6b90729ab34a250b1"},
           {"COREDUMP_EXE", executable},
           {"COREDUMP_SIGNAL", signal},
           {"COREDUMP_TIMESTAMP", std::to_string(crashTime)},
           {"MESSAGE", message}}};
}

// A stack trace in systemd-coredump's message of one thread whose frames
// lie in the modules, innermost first, under the host's main.
inline std::string coredumpStack(const std::vector<std::string>& modules) {
  std::string text = "Stack trace of thread 4242:\n";
  int index = 0;
  for (const auto& module : modules) {
    text += "#" + std::to_string(index++) + "  0x00007f0000001000 n/a (" + module + " + 0x1000)\n";
  }
  return text + "#" + std::to_string(index) + "  0x0000560000002000 main (host + 0x2000)\n";
}

// The journal file (its name ends in ".journal") with the entries, in order.
inline bool writeJournal(const std::filesystem::path& file,
                         const std::vector<JournalEntry>& entries) {
  const auto exported = std::filesystem::path(file).replace_extension(".export");
  {
    std::ofstream out(exported, std::ios::binary);
    std::uint64_t sequence = 0;
    for (const auto& entry : entries) {
      ++sequence;
      out << "__CURSOR=s=0;i=" << sequence << "\n__REALTIME_TIMESTAMP=" << entry.realtime
          << "\n__MONOTONIC_TIMESTAMP=" << sequence
          << "\n_BOOT_ID=0123456789abcdef0123456789abcdef\n";
      for (const auto& [name, value] : entry.fields) {
        if (value.find('\n') == std::string::npos) {
          out << name << "=" << value << "\n";
          continue;
        }
        // Values with line breaks: the name, then the length as 64-bit little endian.
        out << name << "\n";
        std::uint64_t length = value.size();
        for (int byte = 0; byte < 8; ++byte)
          out.put(static_cast<char>((length >> (8 * byte)) & 0xFF));
        out << value << "\n";
      }
      out << "\n";
    }
  }
  return kit::testing::runProgram("/lib/systemd/systemd-journal-remote",
                                  {"--output=" + file.string(), exported.string()});
}

}  // namespace platform::testing
