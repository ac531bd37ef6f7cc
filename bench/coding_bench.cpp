// Decoding and re-encoding a realistic payload through the coding layer,
// against parsing and dumping the same text with plain nlohmann/json.
// Goal: the coding layer costs at most 1.3 times the plain parse and dump.
// The paired case runs the two in turn, iteration by iteration (which goes
// first alternates), and gives the medians of both and their ratio.
//
// Decoding one wide object (20,000 to 320,000 short members) into a map
// through the coding layer, against plain nlohmann::json parsing it. Goals:
// within three times, and growing with the width within 1.2 times as fast as
// the plain parse does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/coding/coding.h"

namespace {

using platform::field;

struct Geometry {
  double x = 0, y = 0, width = 0, height = 0;
  static constexpr auto codingFields() {
    return std::tuple{field("x", &Geometry::x), field("y", &Geometry::y),
                      field("width", &Geometry::width), field("height", &Geometry::height)};
  }
};

struct Capture {
  std::string side;
  std::int64_t frames = 0;
  bool flash = false;
  std::optional<Geometry> crop;
  std::vector<double> scores;
  static constexpr auto codingFields() {
    return std::tuple{field("side", &Capture::side), field("frames", &Capture::frames),
                      field("flash", &Capture::flash), field("crop", &Capture::crop),
                      field("scores", &Capture::scores)};
  }
};

struct Event {
  platform::UUID id;
  std::string name;
  double timestamp = 0;
  std::map<std::string, std::string> properties;
  std::vector<std::string> tags;
  std::vector<Capture> captures;
  std::optional<std::string> note;
  static constexpr auto codingFields() {
    return std::tuple{field("id", &Event::id),
                      field("name", &Event::name),
                      field("timestamp", &Event::timestamp),
                      field("properties", &Event::properties),
                      field("tags", &Event::tags),
                      field("captures", &Event::captures),
                      field("note", &Event::note)};
  }
};

struct Batch {
  std::string session;
  std::vector<Event> events;
  static constexpr auto codingFields() {
    return std::tuple{field("session", &Batch::session), field("events", &Batch::events)};
  }
};

// About 50 KB of JSON text.
std::string makePayload() {
  Batch batch{"4C8F0B1E-2D3A-4B5C-9D8E-7F6A5B4C3D2E", {}};
  for (int i = 0; i < 110; ++i) {
    Event event;
    event.name = "module_state_" + std::to_string(i);
    event.timestamp = 1700000000.123 + i * 0.25;
    event.properties = {{"module", "document"},
                        {"state", i % 2 ? "started" : "finished"},
                        {"locale", "en-GB"},
                        {"url", "https://example.test/a/b"}};
    event.tags = {"capture", "front", "auto"};
    for (int c = 0; c < 2; ++c) {
      Capture capture{c ? "back" : "front", 30 + i, c == 0, std::nullopt, {0.91, 0.87, 0.5}};
      if (c == 0) capture.crop = Geometry{10.5, 20.25, 640, 480};
      event.captures.push_back(capture);
    }
    if (i % 3 == 0) event.note = "Retry after glare was detected on the document";
    batch.events.push_back(event);
  }
  return platform::JSONEncoder().encodeToString(batch);
}

const std::string& payload() {
  static const std::string text = makePayload();
  return text;
}

void CodingLayerDecodeEncode(benchmark::State& state) {
  const platform::JSONDecoder decoder;
  const platform::JSONEncoder encoder;
  for (auto _ : state) {
    auto batch = decoder.decode<Batch>(payload());
    auto text = encoder.encodeToString(batch);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload().size()));
  state.counters["payload_bytes"] = static_cast<double>(payload().size());
}
BENCHMARK(CodingLayerDecodeEncode);

void PlainParseDump(benchmark::State& state) {
  for (auto _ : state) {
    auto document = nlohmann::ordered_json::parse(payload());
    auto text = document.dump();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload().size()));
}
BENCHMARK(PlainParseDump);

// {"m0":0,"m1":1,...}: short members, as in a large flat server map.
std::string makeWideObject(int members) {
  std::string text = "{";
  for (int i = 0; i < members; ++i) {
    if (i > 0) text += ',';
    text += "\"m" + std::to_string(i) + "\":" + std::to_string(i % 10);
  }
  return text + "}";
}

const std::string& wideObject(int members) {
  static std::map<int, std::string> texts;
  auto& text = texts[members];
  if (text.empty()) text = makeWideObject(members);
  return text;
}

void CodingLayerDecodeWideObject(benchmark::State& state) {
  const std::string& text = wideObject(static_cast<int>(state.range(0)));
  const platform::JSONDecoder decoder;
  for (auto _ : state) {
    auto members = decoder.decode<std::map<std::string, int>>(text);
    benchmark::DoNotOptimize(members);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["payload_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(CodingLayerDecodeWideObject)
    ->Arg(20'000)
    ->Arg(80'000)
    ->Arg(320'000)
    ->Unit(benchmark::kMillisecond);

void PlainParseWideObject(benchmark::State& state) {
  const std::string& text = wideObject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainParseWideObject)
    ->Arg(20'000)
    ->Arg(80'000)
    ->Arg(320'000)
    ->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// Last, so that a whole run measures the payload after the wide objects, as
// a host that coded a large document before would.
void CodingLayerAgainstPlainPayload(benchmark::State& state) {
  const platform::JSONDecoder decoder;
  const platform::JSONEncoder encoder;
  const auto kit = [&] {
    auto text = encoder.encodeToString(decoder.decode<Batch>(payload()));
    benchmark::DoNotOptimize(text);
  };
  const auto plain = [] {
    auto text = nlohmann::ordered_json::parse(payload()).dump();
    benchmark::DoNotOptimize(text);
  };
  std::vector<Clock::duration> ours, theirs;
  for (auto _ : state) {
    const auto times = bench::timeInTurn<bench::WallInstant>(ours.size(), kit, plain);
    ours.push_back(times.oursEnd.at - times.oursStart.at);
    theirs.push_back(times.theirsEnd.at - times.theirsStart.at);
  }
  bench::reportPair(state, "kit_us", bench::microseconds(bench::median(ours)), "plain_us",
                    bench::microseconds(bench::median(theirs)));
}
BENCHMARK(CodingLayerAgainstPlainPayload);

}  // namespace

BENCHMARK_MAIN();
