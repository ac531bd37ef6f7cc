/*
 * Tests the crash source at two levels. Table rows feed field maps straight to
 * coredumpCrashDiagnostic and compare the termination reason and the exact JSON text. The fixture
 * tests write real journal files into a temporary directory, read them through
 * JournalCrashDiagnostics and check both the crashes handed out and the time left in the settings.
 * New sources over the same settings show that this time outlives the object that stored it.
 */
#include "platform/diagnostics/journal_crash_diagnostics.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/diagnostics/tests/coredump_journal.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

// As systemd-coredump writes it: modules with their build ids, then each
// thread's frames, the crashing thread first.
const std::string kTwoThreads =
    "Process 4242 (host) of user 1000 dumped core.\n"
    "\n"
    "Module libidentitykit_core.so.100 with build-id 0123abcd\n"
    "Module host with build-id 4567ef\n"
    "Stack trace of thread 4242:\n"
    "#0  0x00007f0000003ccc raise (libc.so.6 + 0x3bccc)\n"
    "#1  0x00007f00000d09a7 n/a (libidentitykit_core.so.100 + 0xd09a7)\n"
    "#2  0x000055c7b9b18b40 main (host + 0x4b40)\n"
    "\n"
    "Stack trace of thread 4243:\n"
    "#0  0x00007f0000001234 n/a\n"
    "ELF object binary architecture: AMD x86-64";

// Numbers appear in decimal: the offset 0x3bccc is 244940 and 0x4b40 is 19264. libc.so.6 has no
// binaryUUID because no Module line lists it, and the second thread's frame, lacking brackets, has
// just its address and count.
const std::string kTwoThreadsTree =
    R"({"callStackPerThread":true,"callStacks":[)"
    R"({"threadAttributed":true,"callStackRootFrames":[)"
    R"({"binaryName":"libc.so.6","address":139637976743116,"offsetIntoBinaryTextSegment":244940,"sampleCount":1,"subFrames":[)"
    R"({"binaryName":"libidentitykit_core.so.100","binaryUUID":"0123abcd","address":139637977581991,"offsetIntoBinaryTextSegment":854439,"sampleCount":1,"subFrames":[)"
    R"({"binaryName":"host","binaryUUID":"4567ef","address":94316302273344,"offsetIntoBinaryTextSegment":19264,"sampleCount":1}]}]}]},)"
    R"({"threadAttributed":false,"callStackRootFrames":[{"address":139637976732212,"sampleCount":1}]}]})";

const std::string kNoStacks = R"({"callStackPerThread":true,"callStacks":[]})";

struct EntryCase {
  std::string name;
  std::map<std::string, std::string> fields;
  std::optional<std::string> terminationReason;
  std::string callStackTree;
};

class CoredumpEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CoredumpEntryTest, MapsTheSignalAndTheStackTrace) {
  const auto& c = GetParam();
  const auto crash = coredumpCrashDiagnostic(c.fields);
  EXPECT_EQ(crash.terminationReason, c.terminationReason);
  // Compares text, so the order of keys counts as well as their values; ordered_json keeps the
  // order of insertion.
  EXPECT_EQ(crash.callStackTree.toString(), c.callStackTree);
}

// "#0 not a frame" follows no thread header and so yields no stack. In the malformed row "zzz" is
// no hexadecimal address and "#1" has none, which leaves frame #2 alone, with 0x10 as 16 and, for
// want of " + ", no offset.
INSTANTIATE_TEST_SUITE_P(
    Entries, CoredumpEntryTest,
    ::testing::Values(
        EntryCase{"SignalNameAndTwoThreads",
                  {{"COREDUMP_SIGNAL", "11"},
                   {"COREDUMP_SIGNAL_NAME", "SIGSEGV"},
                   {"MESSAGE", kTwoThreads}},
                  "SIGSEGV",
                  kTwoThreadsTree},
        EntryCase{"SignalNumberOnly", {{"COREDUMP_SIGNAL", "6"}}, "SIGABRT", kNoStacks},
        EntryCase{"UnnamedSignalNumber", {{"COREDUMP_SIGNAL", "40"}}, "Signal 40", kNoStacks},
        EntryCase{"NoSignal", {{"COREDUMP_SIGNAL", "x"}}, std::nullopt, kNoStacks},
        EntryCase{"MessageWithoutAStackTrace",
                  {{"COREDUMP_SIGNAL", "6"},
                   {"MESSAGE", "Process 1 (host) of user 0 dumped core.\n\n#0 not a frame"}},
                  "SIGABRT",
                  kNoStacks},
        EntryCase{
            "MalformedFramesAreSkipped",
            {{"MESSAGE",
              "Stack trace of thread 7:\n#0  zzz n/a (a + 0x1)\n#1\n"
              "#2  0x10 f (b.so)\n"}},
            std::nullopt,
            R"({"callStackPerThread":true,"callStacks":[{"threadAttributed":true,)"
            R"("callStackRootFrames":[{"binaryName":"b.so","address":16,"sampleCount":1}]}]})"}),
    kit::testing::RowName());

class JournalCrashDiagnosticsTest : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "lastCrashReportTime";
  static constexpr const char* kHost = "/opt/host/bin/host";

  std::filesystem::path journal(const std::string& name,
                                const std::vector<testing::JournalEntry>& entries) {
    const auto file = directory_.path() / (name + ".journal");
    EXPECT_TRUE(testing::writeJournal(file, entries)) << "systemd-journal-remote is needed";
    return file;
  }
  // Each call makes a new source over the same settings_. Returned as a temporary, it needs no
  // move, which its mutex would rule out.
  JournalCrashDiagnostics source(std::vector<std::filesystem::path> files) {
    return JournalCrashDiagnostics(kHost, settings_, kKey, std::move(files));
  }
  // Flattens the payloads in order, so one comparison checks the count, the order and the signals.
  static std::vector<std::optional<std::string>> reasons(
      const std::vector<DiagnosticPayload>& payloads) {
    std::vector<std::optional<std::string>> result;
    for (const auto& payload : payloads) {
      for (const auto& crash : payload.crashDiagnostics) result.push_back(crash.terminationReason);
    }
    return result;
  }

  // Declared before settings_, whose file lies in it: the directory is constructed first and
  // destroyed last.
  kit::testing::TemporaryDirectory directory_;
  std::shared_ptr<UserDefaults> settings_ =
      std::make_shared<UserDefaults>(directory_.path() / "settings.json");
};

TEST_F(JournalCrashDiagnosticsTest, HandsOutTheExecutablesCrashesOnce) {
  auto other = testing::coredumpEntry("/usr/bin/other", 1'700'000'002'000'000, "6", kTwoThreads);
  // Not systemd-coredump's message, though it names the executable.
  auto notACrash = testing::coredumpEntry(kHost, 1'700'000'003'000'000, "6", "");
  // fields[0] is the MESSAGE_ID that coredumpEntry puts first; with another id the entry fails the
  // message match alone.
  notACrash.fields[0].second = "00000000000000000000000000000001";
  const auto first = journal(
      "first", {testing::coredumpEntry(kHost, 1'700'000'001'000'000, "11", kTwoThreads), other,
                notACrash, testing::coredumpEntry(kHost, 1'700'000'004'000'000, "6", "")});

  const auto payloads = source({first}).pastDiagnosticPayloads();
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(reasons(payloads), (std::vector<std::optional<std::string>>{"SIGSEGV", "SIGABRT"}));
  EXPECT_EQ(payloads[0].crashDiagnostics[0].callStackTree.toString(), kTwoThreadsTree);
  // The latest crash time is kept, not the entry's own time, which coredumpEntry sets 1000
  // microseconds later. The next read meets that entry again and must drop it by its crash time.
  EXPECT_EQ(settings_->value<std::int64_t>(kKey), 1'700'000'004'000'000);

  // Read again, also by a new source: nothing new.
  EXPECT_TRUE(source({first}).pastDiagnosticPayloads().empty());

  // A later crash, and an older one the journal kept elsewhere: only the later one is new.
  const auto second =
      journal("second", {testing::coredumpEntry(kHost, 1'700'000'000'000'000, "6", ""),
                         testing::coredumpEntry(kHost, 1'700'000'005'000'000, "7", "")});
  // With 1'700'000'004'000'000 stored, the crashes in first and the one at 1'700'000'000'000'000
  // are not newer; signal 7 at 1'700'000'005'000'000 is.
  EXPECT_EQ(reasons(source({first, second}).pastDiagnosticPayloads()),
            (std::vector<std::optional<std::string>>{"SIGBUS"}));
  EXPECT_EQ(settings_->value<std::int64_t>(kKey), 1'700'000'005'000'000);
}

TEST_F(JournalCrashDiagnosticsTest, EmptyWithoutCrashEntries) {
  // The first entry names another executable and the second has neither message id nor executable,
  // so the matches let neither through.
  const auto others =
      journal("others", {testing::coredumpEntry("/usr/bin/other", 1'700'000'001'000'000, "11", ""),
                         {1'700'000'002'000'000, {{"MESSAGE", "hello"}}}});
  EXPECT_TRUE(source({others}).pastDiagnosticPayloads().empty());
  // No journal at all: systemd-coredump never ran here.
  EXPECT_TRUE(source({directory_.path() / "missing.journal"}).pastDiagnosticPayloads().empty());
  // A read that finds no crash stores no time.
  EXPECT_FALSE(settings_->contains(kKey));
}

}  // namespace
}  // namespace platform
