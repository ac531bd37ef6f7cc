#pragma once
// A fixture that runs a host tool of the build (a code generator) on input
// files of the test's own, each test in a fresh temporary directory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kit::testing {

class HostToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kit-host-tool-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }

  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Writes `content` to `name` in the test's directory; gives its path.
  std::string writeInput(const std::string& name, const std::string& content) const {
    std::ofstream(directory_ / name) << content;
    return (directory_ / name).string();
  }

  // The tool's exit status; what it wrote to standard error is in errors().
  int run(const std::string& tool, const std::vector<std::string>& arguments) const {
    std::string command = "'" + tool + "'";
    for (const std::string& argument : arguments) {
      command += " '" + argument + "'";
    }
    command += " 2> '" + (directory_ / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string errors() const { return read(directory_ / "errors.txt"); }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  std::filesystem::path directory_;
};

}  // namespace kit::testing
