/*
 * Exercises UserDefaults against real files: what it stores, what it refuses, how it treats a
 * damaged file, and how several writers share one. The fixture gives each test a folder of its own
 * and a store path inside it; most tests write through one store and then check through a newly
 * opened one or the raw JSON, so that a value held only in memory cannot pass. Parameterised
 * suites cover conversions, damage and refused text. The tests with several writers hold them at a
 * common start, let them write at the same time and then look for lost entries. The last tests
 * cover how the standard store finds its folder.
 */
#include "platform/settings/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment/process_info.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The folder name combines the process id and the test name, so test processes running side by
// side do not share files.
class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised names hold a '/', which would leave a parent folder behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    directory = fs::temp_directory_path() /
                ("user-defaults-test-" + std::to_string(::getpid()) + "-" + name);
    // A folder left by an earlier process with the same id would otherwise supply old entries.
    fs::remove_all(directory);
    fs::create_directories(directory);
    // The "app" folder is deliberately not created: the first successful write has to make it.
    file = directory / "app" / "user-defaults.json";
  }
  void TearDown() override { fs::remove_all(directory); }

  std::string fileText() const {
    std::ifstream stream(file);
    // The empty braces stand for the end-of-stream iterator. A file that cannot be opened gives an
    // empty string.
    return {std::istreambuf_iterator<char>(stream), {}};
  }

  fs::path directory;
  fs::path file;
};

TEST_F(UserDefaultsTest, ValuesSurviveInTheFile) {
  {
    // The inner scope destroys this store before the file is opened again, so the values below can
    // only come from the file.
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.set("flag", true));
    EXPECT_TRUE(defaults.set("count", 3));
    // 2^40 is beyond the range of int, so this entry needs the 64-bit kind.
    EXPECT_TRUE(defaults.set("big", std::int64_t{1} << 40));
    EXPECT_TRUE(defaults.set("renewal", 1712.25));
    EXPECT_TRUE(defaults.set("session", "F00D"));
    EXPECT_TRUE(defaults.set("blob", Data::fromString("{\"a\":1}")));
  }
  UserDefaults reopened(file);
  EXPECT_EQ(reopened.value<bool>("flag"), true);
  EXPECT_EQ(reopened.value<int>("count"), 3);
  EXPECT_EQ(reopened.value<std::int64_t>("big"), std::int64_t{1} << 40);
  // 1712.25 has an exact binary form, so comparing with == is sound.
  EXPECT_EQ(reopened.value<double>("renewal"), 1712.25);
  EXPECT_EQ(reopened.value<std::string>("session"), "F00D");
  EXPECT_EQ(reopened.value<Data>("blob"), Data::fromString("{\"a\":1}"));
  EXPECT_EQ(reopened.value<std::string>("missing"), std::nullopt);
  EXPECT_FALSE(reopened.contains("missing"));
}

// One conversion: store writes an entry, and readsAsStored returns true when reading it back gives
// the expected result, which for mismatched kinds is nothing.
struct ConversionCase {
  std::string name;
  std::function<void(UserDefaults&)> store;
  std::function<bool(const UserDefaults&)> readsAsStored;
};

class UserDefaultsConversionTest : public UserDefaultsTest,
                                   public ::testing::WithParamInterface<ConversionCase> {};

// An entry read as another kind gives nothing, so the caller's default applies.
TEST_P(UserDefaultsConversionTest, ReadsOnlyMatchingKinds) {
  UserDefaults defaults(file);
  GetParam().store(defaults);
  EXPECT_TRUE(GetParam().readsAsStored(defaults));
}

// At namespace scope the lambdas below can use the key without capturing it, which they could not
// do with a local variable.
const auto key = std::string("entry");

// The numeric cases mark the borders: 2.0 reads as the integer 2 but 2.5 does not, and 2^40 is an
// integer yet too large for int. Data and strings stay apart because data is stored as an object,
// not as bare Base64 text. The lambdas take auto parameters, so value needs the template keyword.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UserDefaultsConversionTest,
    ::testing::Values(
        ConversionCase{"StringIsNotADouble", [](auto& d) { d.set(key, "12.5"); },
                       [](const auto& d) { return !d.template value<double>(key); }},
        ConversionCase{"BooleanIsNotANumber", [](auto& d) { d.set(key, true); },
                       [](const auto& d) {
                         return !d.template value<double>(key) && !d.template value<int>(key);
                       }},
        ConversionCase{"NumberIsNotABoolean", [](auto& d) { d.set(key, 1); },
                       [](const auto& d) { return !d.template value<bool>(key); }},
        ConversionCase{"IntegerReadsAsDouble", [](auto& d) { d.set(key, 7); },
                       [](const auto& d) { return d.template value<double>(key) == 7.0; }},
        ConversionCase{"IntegralDoubleReadsAsInteger", [](auto& d) { d.set(key, 2.0); },
                       [](const auto& d) { return d.template value<int>(key) == 2; }},
        ConversionCase{"FractionIsNotAnInteger", [](auto& d) { d.set(key, 2.5); },
                       [](const auto& d) { return !d.template value<std::int64_t>(key); }},
        ConversionCase{"TooBigForInt", [](auto& d) { d.set(key, std::int64_t{1} << 40); },
                       [](const auto& d) { return !d.template value<int>(key); }},
        ConversionCase{"DataIsNotAString", [](auto& d) { d.set(key, Data::fromString("x")); },
                       [](const auto& d) { return !d.template value<std::string>(key); }},
        ConversionCase{"StringIsNotData", [](auto& d) { d.set(key, "eA=="); },
                       [](const auto& d) { return !d.template value<Data>(key); }}),
    kit::testing::RowName());

struct DamagedFileCase {
  std::string name;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DamagedFileCase& damaged, std::ostream* out) {
  *out << damaged.name;
}

class UserDefaultsDamagedFileTest : public UserDefaultsTest,
                                    public ::testing::WithParamInterface<DamagedFileCase> {
 protected:
  // Creates the folder because no store may have written yet. Over an existing file it truncates
  // in place, so the inode stays the same, unlike a store's own write, which renames a new file
  // over the path. The temporary stream closes at the end of the statement, so the text is on the
  // file before the next step.
  void damageFile() const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << GetParam().text;
  }

  // What a damaged file was kept as: the files beside the store whose names
  // mark them so.
  std::vector<fs::path> keptAside() const {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-")) {
        kept.push_back(entry.path());
      }
    }
    return kept;
  }

  // The ASSERT leaves only this helper, which is enough to keep front() from being called on an
  // empty list. The bytes must match exactly, since the kept file is the only copy.
  void expectKeptAsideOnce() const {
    const auto kept = keptAside();
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream stream(kept.front(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), GetParam().text);
  }
};

// A file the store cannot read may still hold what someone wants back: it is
// kept under another name, never overwritten, and the store starts empty.
TEST_P(UserDefaultsDamagedFileTest, IsKeptAsideWhenTheStoreOpens) {
  damageFile();
  ::testing::internal::CaptureStderr();
  // The constructor reads the file at once, so the warning is written here, between the two
  // capture calls.
  UserDefaults defaults(file);
  const auto warning = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(defaults.contains("key"));
  EXPECT_TRUE(defaults.set("new", "value"));
  // Comparing the whole document shows that nothing from the damaged file was carried over.
  EXPECT_EQ(nlohmann::json::parse(fileText()), nlohmann::json({{"new", "value"}}));
  expectKeptAsideOnce();
  EXPECT_NE(warning.find(".corrupt-"), std::string::npos) << warning;
}

TEST_P(UserDefaultsDamagedFileTest, IsKeptAsideWhenDamagedUnderAnOpenStore) {
  UserDefaults defaults(file);
  ASSERT_TRUE(defaults.set("key", "value"));
  // The store has already read a good file, so the next set must notice the change by reading the
  // file again.
  damageFile();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(defaults.set("new", "value"));
  ::testing::internal::GetCapturedStderr();
  // The earlier "key" must be gone as well: the write starts from the file as it stands, not from
  // what the store remembers.
  EXPECT_EQ(nlohmann::json::parse(fileText()), nlohmann::json({{"new", "value"}}));
  expectKeptAsideOnce();
}

// The cases fail at different stages. "NotAnObject" is well-formed JSON with the wrong top-level
// kind, and "NestedTooDeep" is well formed too, with 100,000 arrays inside one another. "NotUtf8"
// has a byte that occurs nowhere in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Damage, UserDefaultsDamagedFileTest,
    ::testing::Values(DamagedFileCase{"Truncated", R"({"key": "value", "other": tr)"},
                      DamagedFileCase{"Empty", ""}, DamagedFileCase{"NotJson", "{not json"},
                      DamagedFileCase{"NotAnObject", R"(["key", "value"])"},
                      DamagedFileCase{"NotUtf8", "{\"key\": \"\xff\"}"},
                      // Read as settings, it would overflow the stack when written back.
                      DamagedFileCase{"NestedTooDeep", R"({"key":)" + std::string(100'000, '[') +
                                                           std::string(100'000, ']') + "}"}),
    kit::testing::RowName());

TEST_F(UserDefaultsTest, RemovingAnEntryRemovesItFromTheFile) {
  UserDefaults defaults(file);
  defaults.set("keep", 1);
  defaults.set("drop", 2);
  EXPECT_TRUE(defaults.removeObject("drop"));
  EXPECT_FALSE(defaults.contains("drop"));
  // A new store for each check reads the file itself, not the memory of the store that removed the
  // entry.
  EXPECT_EQ(UserDefaults(file).value<int>("drop"), std::nullopt);
  EXPECT_EQ(UserDefaults(file).value<int>("keep"), 1);
}

TEST_F(UserDefaultsTest, AnUnwritableLocationReportsFailureButKeepsTheValue) {
  // With a regular file in place of the parent folder, neither the folder nor the store can be
  // created, whatever permissions the test runs with.
  std::ofstream(directory / "blocker") << "a file where a folder should be";
  UserDefaults defaults(directory / "blocker" / "user-defaults.json");
  EXPECT_FALSE(defaults.set("key", "value"));
  // The failed write still changed the store's view, and no file has appeared since to replace it.
  EXPECT_EQ(defaults.value<std::string>("key"), "value");
}

// JSON has no form for NaN or infinity, so set returns false and leaves no entry behind.
TEST_F(UserDefaultsTest, NonFiniteNumbersAreRefused) {
  UserDefaults defaults(file);
  EXPECT_FALSE(defaults.set("nan", std::nan("")));
  EXPECT_FALSE(defaults.set("inf", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(defaults.contains("nan"));
}

// A key and value pair of which one is not valid UTF-8.
struct RefusedTextCase {
  std::string name;
  std::string key;
  std::string value;
};

void PrintTo(const RefusedTextCase& refused, std::ostream* out) {
  *out << refused.name;
}

class UserDefaultsRefusedTextTest : public UserDefaultsTest,
                                    public ::testing::WithParamInterface<RefusedTextCase> {};

// JSON keeps only UTF-8: such text is refused before it reaches the store, so
// it cannot block the writes that follow.
TEST_P(UserDefaultsRefusedTextTest, IsNotStoredAndLaterWritesReachTheFile) {
  const auto& refused = GetParam();
  UserDefaults defaults(file);
  EXPECT_FALSE(defaults.set(refused.key, refused.value));
  EXPECT_FALSE(defaults.contains(refused.key));
  // Had the bad text entered the document, nlohmann::json would throw when writing it out, and
  // this valid entry would fail with it.
  EXPECT_TRUE(defaults.set("after", 1));
  UserDefaults reopened(file);
  EXPECT_EQ(reopened.value<int>("after"), 1);
  EXPECT_FALSE(reopened.contains(refused.key));
}

// In order: a continuation byte with no lead byte, a two-byte lead with nothing after it, a byte
// UTF-8 does not use, and the three-byte form of surrogate U+D800. The last case puts the bad
// bytes in the key and leaves the value valid.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, UserDefaultsRefusedTextTest,
    ::testing::Values(RefusedTextCase{"StrayContinuationByte", "entry", "caf\xa9"},
                      RefusedTextCase{"TruncatedSequence", "entry", "caf\xc3"},
                      RefusedTextCase{"InvalidByte", "entry", "\xff"},
                      RefusedTextCase{"EncodedSurrogate", "entry", "\xed\xa0\x80"},
                      RefusedTextCase{"Key", "caf\xc3", "value"}),
    kit::testing::RowName());

// Four threads share one store and write 100 entries between them while a fifth thread parses the
// file over and over.
TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothingAndReadersSeeWholeFiles) {
  UserDefaults defaults(file);
  // Creates the file before the reader starts; a missing file would fail to parse and count as a
  // broken read.
  defaults.set("seed", 0);
  constexpr int kWriters = 4;
  constexpr int kWrites = 25;
  std::atomic<bool> writing = true;
  std::atomic<int> brokenReads = 0;
  std::jthread reader([&] {
    while (writing) {
      std::ifstream stream(file);
      // With false as the third argument the parser returns a discarded value instead of throwing,
      // which in this thread would end the process.
      auto document = nlohmann::json::parse(stream, nullptr, false);
      if (document.is_discarded() || !document.is_object()) ++brokenReads;
    }
  });
  {
    // Declared before the threads so that it outlives them: they are joined at the end of this
    // block, before the latch is destroyed.
    std::latch start(kWriters);
    std::vector<std::jthread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        start.arrive_and_wait();
        for (int i = 0; i < kWrites; ++i) {
          defaults.set("w" + std::to_string(w) + "-" + std::to_string(i), i);
        }
      });
    }
  }
  writing = false;
  // Joining here makes the count final before it is checked.
  reader.join();
  EXPECT_EQ(brokenReads, 0);
  UserDefaults reopened(file);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kWrites; ++i) {
      EXPECT_EQ(reopened.value<int>("w" + std::to_string(w) + "-" + std::to_string(i)), i);
    }
  }
  // Only the store and its lock file are left: no temporary files.
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    // The lock file is expected to stay after the last write.
    EXPECT_TRUE(entry.path() == file || entry.path() == file.string() + ".lock") << entry.path();
  }
}

// Writer 1 with index 7 gives "writer1-7", so no two writers share a key.
std::string writerKey(int writer, int index) {
  return "writer" + std::to_string(writer) + "-" + std::to_string(index);
}

// Writes its entries through a store of its own, opened before start returns.
bool writeEntries(const fs::path& file, int writer, int entries,
                  const std::function<void()>& start) {
  UserDefaults defaults(file);
  start();
  bool written = true;
  // set stands to the left of && so that it runs even after an earlier failure; the other way
  // round, one failure would skip all later writes.
  for (int i = 0; i < entries; ++i) written = defaults.set(writerKey(writer, i), i) && written;
  return written;
}

// An entry with the wrong value counts as missing too. Returning the keys lets a failed comparison
// show which ones were lost.
std::vector<std::string> missingEntries(const UserDefaults& defaults, int writers, int entries) {
  std::vector<std::string> missing;
  for (int w = 0; w < writers; ++w) {
    for (int i = 0; i < entries; ++i) {
      if (defaults.value<int>(writerKey(w, i)) != i) missing.push_back(writerKey(w, i));
    }
  }
  return missing;
}

constexpr int kStores = 2;
constexpr int kEntriesPerStore = 40;

// Each store opens (and reads the file) before any of them writes, so a store
// that wrote back what it read at first would drop the others' entries.
TEST_F(UserDefaultsTest, ProcessesWritingOneFileKeepEveryEntry) {
  // Each child sends one byte on ready once its store is open. Nothing is sent on go: the parent
  // closes its end, and that releases all the children together.
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kStores; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      // Stays false if writeEntries throws, so the child then exits with 1.
      bool written = false;
      // An exception must not leave the child's branch, or the child would carry on as a second
      // copy of the test runner. _exit likewise skips the fixture's clean-up, which would delete
      // the folder the others are using.
      try {
        written = writeEntries(file, w, kEntriesPerStore, [&] {
          char byte = 1;
          (void)!::write(ready[1], &byte, 1);
          ::close(ready[1]);
          (void)!::read(go[0], &byte, 1);  // returns when the parent closes its end
        });
      } catch (...) {
      }
      ::_exit(written ? 0 : 1);
    }
    // A failed fork is not reported here but by the size check below, after the children that did
    // start have been released and reaped.
    if (child > 0) children.push_back(child);
  }
  ::close(ready[1]);
  ::close(go[0]);
  // Every child has opened its store (or died) when the pipe reads empty.
  int opened = 0;
  // The read loop ends only when every write end is closed, which is why the parent closes its own
  // first. A child that dies early closes its end by exiting, so the loop cannot hang on it.
  char byte;
  while (::read(ready[0], &byte, 1) == 1) ++opened;
  ::close(ready[0]);
  ::close(go[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal fails here as well as one that exits with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_EQ(children.size(), std::size_t{kStores});
  EXPECT_EQ(opened, kStores);
  EXPECT_EQ(missingEntries(UserDefaults(file), kStores, kEntriesPerStore),
            std::vector<std::string>{});
}

// The same check with threads. Each store has its own mutex, so the stores are kept apart only by
// the lock on the file.
TEST_F(UserDefaultsTest, StoresInOneProcessKeepEveryEntry) {
  std::latch opened(kStores);
  std::vector<std::jthread> writers;
  std::atomic<int> failures = 0;
  for (int w = 0; w < kStores; ++w) {
    writers.emplace_back([&, w] {
      // The latch opens once both stores exist, so both have read the file before either writes.
      if (!writeEntries(file, w, kEntriesPerStore, [&] { opened.arrive_and_wait(); })) {
        ++failures;
      }
    });
  }
  // Destroying the jthreads joins them, so the count and the file are final from here on.
  writers.clear();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(missingEntries(UserDefaults(file), kStores, kEntriesPerStore),
            std::vector<std::string>{});
}

TEST_F(UserDefaultsTest, StoresOnOneFileReadEachOthersChanges) {
  UserDefaults first(file);
  UserDefaults second(file);
  ASSERT_TRUE(first.set("first", 1));
  ASSERT_TRUE(second.set("second", 2));
  // Neither store is reopened: each read has to notice that the other store has replaced the file.
  EXPECT_EQ(first.value<int>("second"), 2);
  EXPECT_EQ(second.value<int>("first"), 1);
  ASSERT_TRUE(first.removeObject("second"));
  EXPECT_FALSE(second.contains("second"));
  ASSERT_TRUE(second.set("first", 3));
  EXPECT_EQ(first.value<int>("first"), 3);
  EXPECT_EQ(nlohmann::json::parse(fileText()), nlohmann::json({{"first", 3}}));
}

TEST_F(UserDefaultsTest, TheStandardStoreFollowsTheConfiguredDirectory) {
  UserDefaults::setStandardDirectory(directory / "standard");
  auto standard = UserDefaults::standard();
  EXPECT_EQ(standard->file(), directory / "standard" / "user-defaults.json");
  // The same object is returned until the directory is set again.
  EXPECT_EQ(UserDefaults::standard(), standard);
  standard->set("key", "value");
  EXPECT_TRUE(fs::exists(directory / "standard" / "user-defaults.json"));
  // The override belongs to the whole process, so it is undone for the tests that follow. The
  // store held in standard stays usable and keeps its path.
  UserDefaults::setStandardDirectory(std::nullopt);
  EXPECT_NE(UserDefaults::standard()->file(), standard->file());
}

TEST_F(UserDefaultsTest, TheUsualDirectoryIsTheXdgConfigFolderOfTheApplication) {
  testing::ScopedEnvironment environment;
  // This folder does not exist, so no bundle identifier is found and the process name is used.
  environment.set("KIT_MAIN_BUNDLE_PATH", (directory / "no-bundle").string());
  environment.set("XDG_CONFIG_HOME", (directory / "xdg").string());
  environment.set("HOME", (directory / "home").string());
  const auto application = ProcessInfo::processName();
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / application);
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  environment.set("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "home" / ".config" / application);
  environment.set("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "home" / ".config" / application);
}

TEST_F(UserDefaultsTest, TheApplicationIsNamedByItsBundleIdentifierWhenUsable) {
  testing::ScopedEnvironment environment;
  const auto bundle = directory / "bundle";
  fs::create_directories(bundle);
  environment.set("KIT_MAIN_BUNDLE_PATH", bundle.string());
  environment.set("XDG_CONFIG_HOME", (directory / "xdg").string());
  // The temporary stream closes at the end of the statement, so the file is complete when the next
  // line reads it.
  std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "com.example.host"})";
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / "com.example.host");
  // An identifier that would leave the config folder is not used as a path.
  std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "../escape"})";
  // The bundle path is unchanged and only the file differs, so the identifier has to be read again
  // on each call.
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / ProcessInfo::processName());
}

}  // namespace
}  // namespace platform
