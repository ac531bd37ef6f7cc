// The encoder keeps its working memory between encodings on a thread. These
// tests count this thread's heap allocations and the bytes it holds, through
// the program's own operator new and delete.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "tests/support/row_name.h"

// Named, not anonymous: the test sources are compiled in batches.
namespace encoder_memory_counts {

thread_local std::size_t allocations = 0;
thread_local std::ptrdiff_t heldBytes = 0;

}  // namespace encoder_memory_counts

using encoder_memory_counts::allocations;
using encoder_memory_counts::heldBytes;

// Not inlined: the compiler would then pair callers' `new` with the `free`.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  ++allocations;
  heldBytes += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  heldBytes -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace platform {
namespace {

struct Reading {
  std::string sensor;
  double value = 0;
  std::optional<std::int64_t> sequence;
  std::vector<double> samples;
  static constexpr auto codingFields() {
    return std::tuple{field("sensor", &Reading::sensor), field("value", &Reading::value),
                      field("sequence", &Reading::sequence), field("samples", &Reading::samples)};
  }
};

struct Report {
  std::string title;
  std::map<std::string, std::string> labels;
  std::vector<Reading> readings;
  static constexpr auto codingFields() {
    return std::tuple{field("title", &Report::title), field("labels", &Report::labels),
                      field("readings", &Report::readings)};
  }
};

Report makeReport(int readings) {
  Report report{"Front of the document, second attempt", {{"side", "front"}, {"try", "2"}}, {}};
  for (int i = 0; i < readings; ++i) {
    report.readings.push_back({"glare-" + std::to_string(i % 7),
                               i * 0.5,
                               i % 2 ? std::optional<std::int64_t>(i) : std::nullopt,
                               {0.25, 0.5, static_cast<double>(i)}});
  }
  return report;
}

// What a thread with no kept memory writes.
template <class T>
std::string encodedOnAFreshThread(const JSONEncoder& encoder, const T& value) {
  std::string text;
  std::thread([&] { text = encoder.encodeToString(value); }).join();
  return text;
}

TEST(EncoderMemory, ARepeatedEncodingAllocatesOnlyItsOutput) {
  const Report report = makeReport(400);
  const JSONEncoder encoder;
  const std::string first = encoder.encodeToString(report);
  const std::size_t before = allocations;
  const std::string second = encoder.encodeToString(report);
  EXPECT_EQ(allocations - before, 1u);
  EXPECT_EQ(second, first);
}

// Documents of other shapes in turn: where one had an object, the next has
// an array or a string, and a failed encoding leaves half a document behind.
TEST(EncoderMemory, KeptMemoryGivesTheBytesOfAFreshEncoding) {
  JSONEncoder sorted;
  sorted.outputFormatting = OutputFormatting::sortedKeys | OutputFormatting::prettyPrinted;
  JSONEncoder snakeCase;
  snakeCase.keyEncodingStrategy = KeyEncodingStrategy::convertToSnakeCase;
  const Report large = makeReport(300);
  const Report small = makeReport(3);
  const std::vector<std::vector<std::string>> lists{{"a", "b"}, {}, {"c"}};
  const std::map<std::string, double> failing{{"ok", 1}, {"bad", std::nan("")}};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(JSONEncoder().encodeToString(large), encodedOnAFreshThread(JSONEncoder(), large));
    EXPECT_EQ(JSONEncoder().encodeToString(lists), encodedOnAFreshThread(JSONEncoder(), lists));
    testing::encodingErrorOf([&] { JSONEncoder().encodeToString(failing); });
    EXPECT_EQ(sorted.encodeToString(small), encodedOnAFreshThread(sorted, small));
    EXPECT_EQ(snakeCase.encodeToString(small), encodedOnAFreshThread(snakeCase, small));
    EXPECT_EQ(JSONEncoder().encodeToString(std::string("only")), R"("only")");
  }
}

// A date strategy that encodes a document of its own while the outer one is
// half written.
TEST(EncoderMemory, AnEncodingInsideAnotherKeepsBothApart) {
  JSONEncoder outer;
  outer.dateEncodingStrategy = DateEncodingStrategy::custom([](Date date, Encoder& encoder) {
    const std::string inner = JSONEncoder().encodeToString(
        std::map<std::string, double>{{"at", date.timeIntervalSinceReferenceDate()}});
    encoder.singleValueContainer().encode(inner);
  });
  const std::vector<Date> dates{Date::fromTimeIntervalSinceReferenceDate(1),
                                Date::fromTimeIntervalSinceReferenceDate(2)};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(outer.encodeToString(dates), R"(["{\"at\":1}","{\"at\":2}"])");
  }
}

TEST(EncoderMemory, ThreadsEncodeAtOnce) {
  const std::vector<Report> reports{makeReport(1), makeReport(40), makeReport(200)};
  std::vector<std::string> expected;
  for (const Report& report : reports) expected.push_back(JSONEncoder().encodeToString(report));
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        const std::size_t k = (t + static_cast<std::size_t>(i)) % reports.size();
        if (JSONEncoder().encodeToString(reports[k]) != expected[k]) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// The memory kept after a huge document is bounded; the rest goes back.
TEST(EncoderMemory, AHugeDocumentLeavesLittleBehind) {
  const std::vector<std::int64_t> huge(400'000, 7);
  const std::ptrdiff_t before = heldBytes;
  const std::size_t length = JSONEncoder().encodeToString(huge).size();
  EXPECT_EQ(length, 2 * huge.size() + 1);
  EXPECT_LE(heldBytes - before, std::ptrdiff_t{2} << 20);
}

// A thread keeps at most this much between encodings (notes.md).
constexpr std::ptrdiff_t kKeptBound = std::ptrdiff_t{1} << 20;
// What the allocator rounds up, over the few blocks the thread keeps.
constexpr std::ptrdiff_t kAllocatorRounding = 16 << 10;

struct LargeEncoding {
  const char* name;
  // Makes the document and encodes it; gives the length of the text.
  std::function<std::size_t()> encode;
};

class EncoderKeptMemory : public ::testing::TestWithParam<LargeEncoding> {};

// Whatever a large document took (one long text, Base64 of a media file,
// many nodes), the thread keeps at most the bound once a small encoding
// has followed it.
TEST_P(EncoderKeptMemory, IsBoundedAfterALargeEncoding) {
  std::size_t length = 0;
  std::string small;
  std::ptrdiff_t kept = 0;
  std::thread([&] {
    length = GetParam().encode();
    {
      const std::string text = JSONEncoder().encodeToString(std::vector<std::string>{"a", "b"});
      small = text;
    }
    kept = heldBytes;
  }).join();
  EXPECT_GT(length, std::size_t{3} << 20);
  EXPECT_EQ(small, R"(["a","b"])");
  EXPECT_LE(kept, kKeptBound + kAllocatorRounding);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, EncoderKeptMemory,
    ::testing::Values(LargeEncoding{"a 20 MB string",
                                    [] {
                                      const std::string text(20 << 20, 'x');
                                      return JSONEncoder().encodeToString(text).size();
                                    }},
                      LargeEncoding{"a 20 MB media file",
                                    [] {
                                      const Data media(std::vector<std::uint8_t>(20 << 20, 0xa5));
                                      return JSONEncoder().encodeToString(media).size();
                                    }},
                      LargeEncoding{"300,000 short strings",
                                    [] {
                                      const std::vector<std::string> texts(300'000, "glare-front");
                                      return JSONEncoder().encodeToString(texts).size();
                                    }}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
