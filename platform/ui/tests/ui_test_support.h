#pragma once
// Helpers the tests of the user interface layer share.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/ui/text/text_style.h"

namespace platform::ui::testing {

// A fresh folder, removed with everything in it when the helper goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ui-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A style in the family the tests draw with (fonts-dejavu-core).
inline TextStyle dejaVuStyle(double size, FontWeight weight = FontWeight::regular) {
  TextStyle style;
  style.family = "DejaVu Sans";
  style.size = size;
  style.weight = weight;
  return style;
}

}  // namespace platform::ui::testing
