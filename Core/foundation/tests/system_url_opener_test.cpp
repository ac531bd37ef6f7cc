// External links reach the desktop's default handler for their scheme: here
// a test handler that GIO finds through XDG directories of a temporary
// folder and that writes down what it was given. Runs in a child process,
// so that GIO reads those directories afresh.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Core/foundation/system_url_opener.h"

namespace core {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes `folder` the only place the desktop's handlers are looked up in,
// with a handler for http, https and ftp that appends its argument to `opened`.
void installRecordingBrowser(const fs::path& folder, const fs::path& opened) {
  const auto recorder = folder / "bin" / "record-url";
  writeFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  fs::permissions(recorder, fs::perms::owner_all);
  writeFile(folder / "data" / "applications" / "kit-test-browser.desktop",
            "[Desktop Entry]\nType=Application\nName=Kit test browser\nExec=" + recorder.string() +
                " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;"
                "x-scheme-handler/ftp;\n");
  writeFile(folder / "config" / "mimeapps.list",
            "[Default Applications]\nx-scheme-handler/http=kit-test-browser.desktop\n"
            "x-scheme-handler/https=kit-test-browser.desktop\n"
            "x-scheme-handler/ftp=kit-test-browser.desktop\n");
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_DATA_DIRS", (folder / "none").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (folder / "none").c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
}

// Exits 0 when the handler saw exactly the web address, never the other.
[[noreturn]] void openTwoLinksAndCheck(const fs::path& folder) {
  const auto opened = folder / "opened";
  installRecordingBrowser(folder, opened);
  SystemURLOpener opener;
  opener.open(*platform::URL::fromString("ftp://127.0.0.1/file"));
  opener.open(*platform::URL::fromString("https://127.0.0.1/help?topic=links"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (readFile(opened).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Give a wrongly launched second handler the time to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto seen = readFile(opened);
  fs::remove_all(folder);
  if (seen == "https://127.0.0.1/help?topic=links\n") std::_Exit(0);
  std::fprintf(stderr, "the handler saw: [%s]\n", seen.c_str());
  std::_Exit(1);
}

TEST(SystemURLOpenerTest, OpensWebAddressesWithTheDesktopsHandlerOnly) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The child's own folder: it runs this body again in a new process.
  const auto folder = fs::temp_directory_path() / ("kit-url-opener-" + std::to_string(getpid()));
  EXPECT_EXIT(openTwoLinksAndCheck(folder), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace core
