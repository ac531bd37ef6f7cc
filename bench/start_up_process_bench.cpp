// A whole process of an empty host linked to core (empty_host) beside one
// linked to the web engine and GTK alone (empty_engine_host), from fork to
// the end of its wait: the cost of loading the kit's libraries against that
// of the engine every host of the kit loads anyway. Goal: at most 1.2 times
// the floor in wall time and in peak memory.
//
// Each iteration runs both programs, one after the other, in turns of
// order. "ms" and "floor_ms" are the medians of the wall times, "MB" and
// "floor_MB" of the peak resident sizes; "time_ratio" and "memory_ratio"
// are ours over the floor's. "relocations" and "floor_relocations" are the
// symbol relocations the dynamic loader did for each (LD_DEBUG=statistics).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  std::chrono::nanoseconds wall;
  double maxResidentMB;
};

// Runs the program to its end with its output discarded; given `report`,
// the loader's statistics (on standard error) are collected there.
std::optional<Run> runProcess(const char* path, std::string* report = nullptr) {
  int pipeFds[2] = {-1, -1};
  if (report && ::pipe(pipeFds) != 0) return std::nullopt;
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    if (report) {
      ::close(pipeFds[0]);
      ::dup2(pipeFds[1], STDERR_FILENO);
      ::setenv("LD_DEBUG", "statistics", 1);
    } else {
      ::dup2(null, STDERR_FILENO);
    }
    char* const arguments[] = {const_cast<char*>(path), nullptr};
    ::execv(path, arguments);
    ::_exit(127);
  }
  if (report) {
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      report->append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return std::nullopt;
  const auto wall = Clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Run{wall, static_cast<double>(usage.ru_maxrss) / 1024};
}

// The loader's count of symbol relocations, or -1.
double relocations(const char* path) {
  std::string report;
  if (!runProcess(path, &report)) return -1;
  const std::string label = "final number of relocations: ";
  const auto at = report.find(label);
  return at == std::string::npos ? -1 : std::stod(report.substr(at + label.size()));
}

template <typename T>
T median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void EmptyHostAgainstEngineFloor(benchmark::State& state) {
  const char* ours = KIT_EMPTY_HOST;
  const char* floor = KIT_EMPTY_ENGINE_HOST;
  // Once each first, so that both find their libraries in the page cache.
  if (!runProcess(ours) || !runProcess(floor)) {
    state.SkipWithError("an empty host failed to run");
    return;
  }
  std::vector<std::chrono::nanoseconds> ourWalls, floorWalls;
  std::vector<double> ourMemory, floorMemory;
  bool oursFirst = true;
  for (auto _ : state) {
    std::optional<Run> our, floors;
    if (oursFirst) {
      our = runProcess(ours);
      floors = runProcess(floor);
    } else {
      floors = runProcess(floor);
      our = runProcess(ours);
    }
    oursFirst = !oursFirst;
    if (!our || !floors) {
      state.SkipWithError("an empty host failed to run");
      return;
    }
    ourWalls.push_back(our->wall);
    floorWalls.push_back(floors->wall);
    ourMemory.push_back(our->maxResidentMB);
    floorMemory.push_back(floors->maxResidentMB);
    state.SetIterationTime(std::chrono::duration<double>(our->wall).count());
  }
  const double ms = std::chrono::duration<double, std::milli>(median(ourWalls)).count();
  const double floorMs = std::chrono::duration<double, std::milli>(median(floorWalls)).count();
  const double mb = median(ourMemory), floorMb = median(floorMemory);
  state.counters["ms"] = ms;
  state.counters["floor_ms"] = floorMs;
  state.counters["time_ratio"] = ms / floorMs;
  state.counters["MB"] = mb;
  state.counters["floor_MB"] = floorMb;
  state.counters["memory_ratio"] = mb / floorMb;
  state.counters["relocations"] = relocations(ours);
  state.counters["floor_relocations"] = relocations(floor);
}

}  // namespace

BENCHMARK(EmptyHostAgainstEngineFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

BENCHMARK_MAIN();
