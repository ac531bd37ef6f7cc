/*
 * Reads an executable's crashes from the systemd journal and turns each entry into a termination
 * reason and a JSON call-stack tree. A read filters the journal by message id and executable,
 * seeks to the time stored by an earlier read and walks forward. Entries with a later crash time
 * go through coredumpCrashDiagnostic, which parses the message line by line. The newest crash time
 * is then stored, and it alone links one read to the next.
 */
#include "platform/diagnostics/journal_crash_diagnostics.h"

#include <systemd/sd-journal.h>
#include <systemd/sd-messages.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kThreadPrefix = "Stack trace of thread ";
constexpr std::string_view kModulePrefix = "Module ";
constexpr std::string_view kBuildId = " with build-id ";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Accepts the text only if the whole of it is a number that fits: "12x", "" and an overflowing
// value give nullopt. from_chars knows no 0x prefix, so it is cut off first for base 16.
template <class Number>
std::optional<Number> parseNumber(std::string_view text, int base = 10) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

std::optional<std::string> field(const std::map<std::string, std::string>& fields,
                                 const std::string& name) {
  const auto found = fields.find(name);
  if (found == fields.end()) return std::nullopt;
  return found->second;
}

// A non-empty name wins over the number. sigabbrev_np returns null for a number without an
// abbreviation, so 6 becomes "SIGABRT" and 40 becomes "Signal 40".
std::optional<std::string> terminationReason(const std::map<std::string, std::string>& fields) {
  if (auto name = field(fields, "COREDUMP_SIGNAL_NAME"); name && !name->empty()) return name;
  const auto number = parseNumber<int>(field(fields, "COREDUMP_SIGNAL").value_or(""));
  if (!number) return std::nullopt;
  if (const char* abbreviation = sigabbrev_np(*number)) return "SIG" + std::string(abbreviation);
  return "Signal " + std::to_string(*number);
}

// "#3  0x00007f2b9d0ea9a7 clock_nanosleep (libc.so.6 + 0xd09a7)"; the part
// in brackets is missing where no module holds the address.
std::optional<Json> frame(std::string_view line, const std::map<std::string, std::string>& builds) {
  const auto addressStart = line.find_first_not_of("0123456789", 1);
  if (addressStart == std::string_view::npos) return std::nullopt;
  line = trimmed(line.substr(addressStart));
  const auto addressEnd = line.find(' ');
  const auto address = parseNumber<std::uint64_t>(line.substr(0, addressEnd), 16);
  if (!address) return std::nullopt;
  Json frame = Json::object();
  const auto rest = addressEnd == std::string_view::npos ? "" : trimmed(line.substr(addressEnd));
  // The last " (" opens the location, so earlier brackets in the symbol name don't count. For
  // "raise (libc.so.6 + 0x3bccc)" the location is "libc.so.6 + 0x3bccc".
  const auto open = rest.rfind(" (");
  if (open != std::string_view::npos && rest.ends_with(')')) {
    const auto location = rest.substr(open + 2, rest.size() - open - 3);
    const auto plus = location.rfind(" + ");
    // Without " + " plus is npos and substr keeps the whole location: "(b.so)" still names its
    // module but gets no offset.
    const auto module = std::string(location.substr(0, plus));
    frame["binaryName"] = module;
    if (const auto build = builds.find(module); build != builds.end()) {
      frame["binaryUUID"] = build->second;
    }
    frame["address"] = *address;
    if (plus != std::string_view::npos) {
      if (const auto offset = parseNumber<std::uint64_t>(location.substr(plus + 3), 16)) {
        frame["offsetIntoBinaryTextSegment"] = *offset;
      }
    }
  } else {
    frame["address"] = *address;
  }
  frame["sampleCount"] = 1;
  return frame;
}

// Each frame holds its caller, the next frame of the thread.
Json nested(std::vector<Json> frames) {
  // Works from the outermost frame inwards: for frames a, b, c it wraps c, puts [c] into b and [b]
  // into a, and returns [a]. No frames give an empty array.
  Json roots = Json::array();
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    if (!roots.empty()) (*frame)["subFrames"] = std::move(roots);
    roots = Json::array({std::move(*frame)});
  }
  return roots;
}

Json callStackTree(std::string_view message) {
  std::map<std::string, std::string> builds;
  std::vector<std::vector<Json>> threads;
  // True from a thread's header up to the first line that is no '#' line; a '#' line elsewhere is
  // ignored, so threads.back() is reached only when a thread exists.
  bool inThread = false;
  // The <= lets a last line without a line break be read; start then becomes size + 1 and ends the
  // loop.
  for (std::size_t start = 0; start <= message.size();) {
    auto end = message.find('\n', start);
    if (end == std::string_view::npos) end = message.size();
    const auto line = trimmed(message.substr(start, end - start));
    start = end + 1;
    if (line.starts_with(kThreadPrefix)) {
      threads.emplace_back();
      inThread = true;
    } else if (inThread && line.starts_with('#')) {
      // A frame that does not parse is left out without ending its thread. Build ids are looked up
      // here, so a module's line must come before the frames that use it.
      if (auto parsed = frame(line, builds)) threads.back().push_back(std::move(*parsed));
    } else {
      inThread = false;
      if (line.starts_with(kModulePrefix)) {
        const auto with = line.find(kBuildId);
        if (with == std::string_view::npos) continue;
        const auto id = line.substr(with + kBuildId.size());
        // "Module host with build-id 4567ef" stores "4567ef" under "host"; anything after a space
        // behind the id is dropped.
        builds[std::string(line.substr(kModulePrefix.size(), with - kModulePrefix.size()))] =
            std::string(id.substr(0, id.find(' ')));
      }
    }
  }
  Json stacks = Json::array();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    stacks.push_back({{"threadAttributed", i == 0}, {"callStackRootFrames", nested(threads[i])}});
  }
  return {{"callStackPerThread", true}, {"callStacks", std::move(stacks)}};
}

// The journal returns "NAME=value" with a length and no terminator, in memory valid only until the
// next read, so the part after the first '=' is copied out.
std::optional<std::string> entryData(sd_journal* journal, const char* name) {
  const void* data = nullptr;
  std::size_t length = 0;
  if (sd_journal_get_data(journal, name, &data, &length) < 0) return std::nullopt;
  const std::string_view entry(static_cast<const char*>(data), length);
  const auto equals = entry.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::string(entry.substr(equals + 1));
}

using Journal = std::unique_ptr<sd_journal, decltype(&sd_journal_close)>;

// Null when opening fails; unique_ptr then skips sd_journal_close.
Journal openJournal(const std::vector<std::filesystem::path>& files) {
  sd_journal* journal = nullptr;
  int result = 0;
  if (files.empty()) {
    result = sd_journal_open(&journal, SD_JOURNAL_LOCAL_ONLY);
  } else {
    std::vector<const char*> paths;
    for (const auto& file : files) paths.push_back(file.c_str());
    paths.push_back(nullptr);
    result = sd_journal_open_files(&journal, paths.data(), 0);
  }
  if (result < 0) journal = nullptr;
  return Journal(journal, &sd_journal_close);
}

}  // namespace

CrashDiagnostic coredumpCrashDiagnostic(const std::map<std::string, std::string>& fields) {
  const auto tree = callStackTree(field(fields, "MESSAGE").value_or("")).dump();
  return {terminationReason(fields), Data(std::vector<std::uint8_t>(tree.begin(), tree.end()))};
}

JournalCrashDiagnostics::JournalCrashDiagnostics(std::filesystem::path executable,
                                                 std::shared_ptr<UserDefaults> settings,
                                                 std::string settingsKey,
                                                 std::vector<std::filesystem::path> journalFiles)
    : executable_(std::move(executable)),
      settings_(std::move(settings)),
      settingsKey_(std::move(settingsKey)),
      journalFiles_(std::move(journalFiles)) {}

std::vector<DiagnosticPayload> JournalCrashDiagnostics::pastDiagnosticPayloads() const {
  std::lock_guard lock(mutex_);
  const auto journal = openJournal(journalFiles_);
  if (!journal) return {};
  // Stack traces of many threads outgrow the default limit of a field read.
  sd_journal_set_data_threshold(journal.get(), 0);
  const std::string messageMatch = "MESSAGE_ID=" SD_MESSAGE_COREDUMP_STR;
  const std::string executableMatch = "COREDUMP_EXE=" + executable_.string();
  // Matches on different fields must both hold, so an entry needs the coredump message id and this
  // executable.
  if (sd_journal_add_match(journal.get(), messageMatch.data(), messageMatch.size()) < 0 ||
      sd_journal_add_match(journal.get(), executableMatch.data(), executableMatch.size()) < 0) {
    return {};
  }
  const auto settings = settings_ ? settings_ : UserDefaults::standard();
  // A negative stored value counts as 0, since the seek below takes an unsigned time.
  const auto last =
      std::max<std::int64_t>(settings->value<std::int64_t>(settingsKey_).value_or(0), 0);
  // An entry is written after its crash: none older than the last crash is new.
  if (sd_journal_seek_realtime_usec(journal.get(), static_cast<std::uint64_t>(last)) < 0) return {};

  DiagnosticPayload payload;
  std::int64_t newest = last;
  while (sd_journal_next(journal.get()) > 0) {
    std::map<std::string, std::string> fields;
    for (const char* name :
         {"COREDUMP_SIGNAL", "COREDUMP_SIGNAL_NAME", "COREDUMP_TIMESTAMP", "MESSAGE"}) {
      if (auto value = entryData(journal.get(), name)) fields.emplace(name, std::move(*value));
    }
    // Without a usable crash time, the time the entry was written stands in.
    auto time = parseNumber<std::int64_t>(field(fields, "COREDUMP_TIMESTAMP").value_or(""));
    if (!time) {
      std::uint64_t written = 0;
      if (sd_journal_get_realtime_usec(journal.get(), &written) < 0) continue;
      time = static_cast<std::int64_t>(written);
    }
    // The seek goes by writing time, which lies after the crash: a crash at 5000 written at 6000
    // is found again with last = 5000, and dropped here.
    if (*time <= last) continue;
    payload.crashDiagnostics.push_back(coredumpCrashDiagnostic(fields));
    newest = std::max(newest, *time);
  }
  // Nothing new leaves the stored time untouched, or absent if it was never set.
  if (payload.crashDiagnostics.empty()) return {};
  settings->set(settingsKey_, newest);
  return {std::move(payload)};
}

}  // namespace platform
