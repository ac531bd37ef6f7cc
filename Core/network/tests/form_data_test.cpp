// Multipart forms byte for byte, and reading upload sources.

#include "Core/network/form_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Core/network/input_stream_utility.h"
#include "Core/network/pralix_multipart_request.h"
#include "Core/network/tests/network_test_support.h"

namespace core {
namespace {

using testing::as;
using testing::failureOf;

const platform::UUID kBoundary =
    *platform::UUID::fromString("0f8e4a2c-1b3d-4e5f-8a9b-0c1d2e3f4a5b");
const std::string B = "0F8E4A2C-1B3D-4E5F-8A9B-0C1D2E3F4A5B";

std::string text(const FormData& form) {
  return std::string(form.data->begin(), form.data->end());
}

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("form-data-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
  std::filesystem::path file(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
    return path_ / name;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(FormDataTest, TheBoundaryIsTheUpperCaseIdentifier) {
  EXPECT_EQ(FormData(kBoundary).boundary, B);
  EXPECT_TRUE(FormData(kBoundary, {}).data->empty());
}

TEST(FormDataTest, WritesTextPartsExactlyAsGiven) {
  FormData form(kBoundary, {{"sdk_source", "kit"}});
  form.add("line one\r\nline two", "na\"me");
  EXPECT_EQ(text(form),
            "--" + B + "\r\nContent-Disposition: form-data; name=\"sdk_source\"\r\n\r\nkit\r\n" +
                "--" + B + "\r\nContent-Disposition: form-data; name=\"na\"me\"\r\n\r\n" +
                "line one\r\nline two\r\n");
}

TEST(FormDataTest, WritesJSONPartsPrettyPrintedAndUnwritableOnesEmpty) {
  FormData form(kBoundary);
  form.add(UntypedMap{{"a", std::int64_t{1}}}, "meta");
  form.add(UntypedMap{{"when", platform::Date::now()}}, "bad");
  EXPECT_EQ(text(form), "--" + B + "\r\nContent-Disposition: form-data; name=\"meta\"\r\n\r\n" +
                            "{\n  \"a\" : 1\n}\r\n" + "--" + B +
                            "\r\nContent-Disposition: form-data; name=\"bad\"\r\n\r\n\r\n");
}

TEST(FormDataTest, WritesFileParts) {
  TemporaryDirectory directory;
  FormData form(kBoundary);
  form.add(InputStreamUtility::Source::file(directory.file("front.jpg", "\xFF\xD8jpeg")), "file",
           "front.jpg", FormData::MimeType::image(FormData::MimeType::ImageType::jpeg));
  form.add(InputStreamUtility::Source::file(directory.file("empty.mp4", "")), "video", "v.mp4",
           FormData::MimeType::video(FormData::MimeType::VideoType::mp4));
  form.add(InputStreamUtility::Source::data(platform::Data::fromString("{}")), "doc", "d.json",
           FormData::MimeType::json());
  EXPECT_EQ(text(form),
            "--" + B +
                "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"front.jpg\"\r\n" +
                "Content-Type: image/jpeg\r\n\r\n\xFF\xD8jpeg\r\n" + "--" + B +
                "\r\nContent-Disposition: form-data; name=\"video\"; filename=\"v.mp4\"\r\n" +
                "Content-Type: video/mp4\r\n\r\n\r\n" + "--" + B +
                "\r\nContent-Disposition: form-data; name=\"doc\"; filename=\"d.json\"\r\n" +
                "Content-Type: application/json\r\n\r\n{}\r\n");
}

TEST(FormDataTest, ASourceThatFailsLeavesTheFormUnchanged) {
  TemporaryDirectory directory;
  FormData form(kBoundary, {{"k", "v"}});
  const std::string before = text(form);
  const auto mime = FormData::MimeType::json();
  // A directory opens but cannot be read; a missing file cannot be opened.
  for (const auto& path : {directory.path(), directory.path() / "missing.jpg"}) {
    const auto error =
        failureOf([&] { form.add(InputStreamUtility::Source::file(path), "file", "f", mime); });
    EXPECT_NE(as<std::system_error>(error), nullptr) << path;
  }
  const auto nil =
      failureOf([&] { form.add(InputStreamUtility::Source::file(""), "file", "f", mime); });
  EXPECT_NE(as<InputStreamUtility::InputStreamError>(nil), nullptr);
  EXPECT_EQ(text(form), before);
}

TEST(FormDataTest, CopiesShareOneBuffer) {
  FormData form(kBoundary);
  FormData copy = form;
  copy.add("v", "k");
  EXPECT_EQ(text(form), text(copy));
  EXPECT_FALSE(form.data->empty());
}

// Reports a failure after its first chunk.
class FailingStream : public InputStream {
 public:
  void open() override { opened = true; }
  void close() override { closed = true; }
  bool hasBytesAvailable() const override { return true; }
  long read(std::uint8_t* buffer, std::size_t) override {
    if (reads++ == 0) {
      buffer[0] = 'x';
      return 1;
    }
    error = std::make_exception_ptr(std::runtime_error("device gone"));
    return -1;
  }
  std::exception_ptr streamError() const override { return error; }

  bool opened = false, closed = false;
  int reads = 0;
  std::exception_ptr error;
};

TEST(InputStreamUtilityTest, AFailingStreamIsClosedAndItsErrorPassedOn) {
  FailingStream stream;
  const auto error = failureOf([&] { InputStreamUtility::encodeBodyStream(stream); });
  ASSERT_NE(as<std::runtime_error>(error), nullptr);
  EXPECT_STREQ(as<std::runtime_error>(error)->what(), "device gone");
  EXPECT_TRUE(stream.opened);
  EXPECT_TRUE(stream.closed);
}

TEST(InputStreamUtilityTest, ReadsWholeSourcesOfAnySize) {
  TemporaryDirectory directory;
  std::string large(5000, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251);
  for (const auto& content : {std::string(), std::string(1024, 'a'), large}) {
    auto fromFile = InputStreamUtility::getInputStream(
        InputStreamUtility::Source::file(directory.file("f", content)),
        *FileManager::defaultManager());
    EXPECT_EQ(InputStreamUtility::encodeBodyStream(*fromFile).toString(), content);
    auto fromMemory = InputStreamUtility::getInputStream(
        InputStreamUtility::Source::data(platform::Data::fromString(content)),
        *FileManager::defaultManager());
    EXPECT_EQ(InputStreamUtility::encodeBodyStream(*fromMemory).toString(), content);
  }
}

TEST(FileManagerTest, RemovesWhatExistsAndFailsOtherwise) {
  TemporaryDirectory directory;
  const auto file = directory.file("a.txt", "a");
  const auto& manager = *FileManager::defaultManager();
  EXPECT_TRUE(manager.fileExists(file.string()));
  manager.removeItem(file);
  EXPECT_FALSE(manager.fileExists(file.string()));
  EXPECT_THROW(manager.removeItem(file), std::filesystem::filesystem_error);
}

struct Upload : PralixMultipartRequest {
  explicit Upload(FormData form) : form(std::move(form)) {}
  PralixPath pralixPath() const override { return PralixPath::documentUpload(); }
  RequestMethod method() const override { return RequestMethod::post; }
  FormData formData() const override { return form; }
  FormData form;
};

TEST(PralixMultipartRequestTest, ClosesTheBodyWithoutTouchingTheForm) {
  const Upload empty{FormData(kBoundary)};
  EXPECT_EQ(empty.body()->rawData()->toString(), "--" + B + "--\r\n");

  const Upload upload{FormData(kBoundary, {{"k", "v"}})};
  const auto first = *upload.body()->rawData();
  EXPECT_EQ(*upload.body()->rawData(), first);
  EXPECT_EQ(first.toString(), text(upload.form) + "--" + B + "--\r\n");
  EXPECT_EQ(text(upload.form).find(B + "--"), std::string::npos);
  EXPECT_EQ(upload.additionalHeaders(),
            (RequestHeaders{{RequestHeader::contentType(), "multipart/form-data; boundary=" + B}}));
}

}  // namespace
}  // namespace core
