// Cost of a whole reading (allocate, init, fill to the end, free) through
// an in-memory stream, per shape of document, against the null reader
// (null_reader.h): the host's read of each 4096-byte block and one copy of
// it into the output buffer. Each benchmark runs the null reader and the
// reader in turn, five times each, and reports the best of each:
//
//   vs_null       null reader's time / reader's time (1 would be the
//                 null reader's speed; higher is faster)
//   ns_per_byte   the reader's time per input byte
//   null_ns_per_byte  the null reader's
//   vs_l1_memcpy  a memcpy of the document through one 4 KB block that
//                 stays in L1, its time / the reader's (no baseline of a
//                 reading: it leaves out the host's read)
//   out_per_in    token bytes written per input byte
//
// scale/SHAPE reads the shape at 16 MB and at 64 MB in turn and reports
// cost_at_4x, the reader's time per byte at 64 MB over that at 16 MB (1
// is linear), and the null reader's (null_cost_at_4x). The hostile shapes
// report ns_per_item at N, 2N and 4N items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "../tests/support/documents.h"
#include "lean_reading.h"
#include "null_reader.h"
#include "shapes.h"

namespace {

using Clock = std::chrono::steady_clock;
using xyw::bench::Lean;
using xyw::bench::nullReading;
using xyw::bench::readOnce;
using xyw::shapes::raw;
using xyw::shapes::Shape;
using xyw::test::repeat;

constexpr std::size_t kMB = 1 << 20;
constexpr std::size_t kSize = 16 * kMB;
constexpr int kRuns = 5;

template <typename F> double secondsOf(F &&f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds per byte of copying the document through one 4096-byte buffer.
double memcpySecondsPerByte(const std::string &document) {
  static char block[4096];
  std::uint64_t bytes = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    for (std::size_t at = 0; at < document.size(); at += sizeof block) {
      const std::size_t n = std::min(sizeof block, document.size() - at);
      std::memcpy(block, document.data() + at, n);
      benchmark::DoNotOptimize(block);
      benchmark::ClobberMemory();
    }
    bytes += document.size();
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < 0.05);
  return elapsed / static_cast<double>(bytes);
}

// Documents are built once; only those of one shape are held at a time.
const std::string &documentFor(const std::string &shape, std::size_t size,
                               const std::function<std::string()> &make) {
  static std::string heldShape;
  static std::map<std::size_t, std::string> held;
  if (shape != heldShape) {
    held.clear();
    heldShape = shape;
  }
  auto found = held.find(size);
  if (found == held.end())
    found = held.emplace(size, make()).first;
  return found->second;
}

// The reader's reading, timed; the benchmark fails when it must complete
// and does not.
bool timedReading(benchmark::State &state, const std::string &document, bool mustComplete,
                  bool readAhead, double &seconds, std::uint64_t &output) {
  Lean lean;
  seconds = secondsOf([&] { lean = readOnce(document, readAhead); });
  if (mustComplete && !lean.ok) {
    state.SkipWithError("the reading did not complete");
    return false;
  }
  output = lean.output;
  benchmark::DoNotOptimize(lean.output);
  return true;
}

// The null reader and the reader in turn, each iteration; best of each.
void readBeside(benchmark::State &state, const std::string &document, bool readAhead) {
  double bestNull = 1e30;
  double best = 1e30;
  std::uint64_t output = 0;
  for (auto _ : state) {
    bestNull = std::min(
        bestNull, secondsOf([&] { benchmark::DoNotOptimize(nullReading(document, readAhead)); }));
    double seconds = 0;
    if (!timedReading(state, document, true, readAhead, seconds, output))
      return;
    best = std::min(best, seconds);
    state.SetIterationTime(seconds);
  }
  const auto bytes = static_cast<double>(document.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
  state.counters["vs_null"] = bestNull / best;
  state.counters["ns_per_byte"] = best / bytes * 1e9;
  state.counters["null_ns_per_byte"] = bestNull / bytes * 1e9;
  state.counters["vs_l1_memcpy"] = memcpySecondsPerByte(document) * bytes / best;
  // Token bytes written per input byte: translated text and notes write
  // far more than they read.
  state.counters["out_per_in"] = static_cast<double>(output) / bytes;
}

void shapeBenchmark(benchmark::State &state, const Shape *shape, std::size_t size, bool readAhead) {
  readBeside(state, documentFor(shape->name, size, [&] { return shape->make(size); }), readAhead);
}

// The shape at 16 MB and at 64 MB in turn: whether the cost per byte stays
// flat when the document no longer fits the caches.
void scaleBenchmark(benchmark::State &state, const Shape *shape) {
  const std::string &small = documentFor(shape->name, kSize, [&] { return shape->make(kSize); });
  const std::string &large =
      documentFor(shape->name, 4 * kSize, [&] { return shape->make(4 * kSize); });
  double best[2] = {1e30, 1e30};
  double bestNull[2] = {1e30, 1e30};
  for (auto _ : state) {
    double total = 0;
    int k = 0;
    for (const std::string *document : {&small, &large}) {
      bestNull[k] = std::min(bestNull[k],
                             secondsOf([&] { benchmark::DoNotOptimize(nullReading(*document)); }));
      double seconds = 0;
      std::uint64_t output = 0;
      if (!timedReading(state, *document, true, false, seconds, output))
        return;
      best[k] = std::min(best[k], seconds);
      total += seconds;
      ++k;
    }
    state.SetIterationTime(total);
  }
  const double perByte[2] = {best[0] / static_cast<double>(small.size()),
                             best[1] / static_cast<double>(large.size())};
  const double nullPerByte[2] = {bestNull[0] / static_cast<double>(small.size()),
                                 bestNull[1] / static_cast<double>(large.size())};
  state.counters["cost_at_4x"] = perByte[1] / perByte[0];
  state.counters["null_cost_at_4x"] = nullPerByte[1] / nullPerByte[0];
  state.counters["ns_per_byte_16MB"] = perByte[0] * 1e9;
  state.counters["ns_per_byte_64MB"] = perByte[1] * 1e9;
}

// Hostile shapes, each at N, 2N and 4N items.

struct Hostile {
  const char *name;
  std::string (*make)(std::size_t n);
  bool completes;
  std::size_t base; // N
};

const Hostile kHostile[] = {
    {"unclosed_footnote", [](std::size_t n) { return raw("x{FN1") + std::string(n, 'n'); }, false,
     5 * kMB},
    {"long_argument", [](std::size_t n) { return raw("{MD") + std::string(n, 'B') + raw("}x"); },
     true, kMB},
    {"items_in_one_command",
     [](std::size_t n) { return raw("{") + repeat("MDBO,MDNM,", n / 2) + raw("}x"); }, true,
     100'000},
    {"styles",
     [](std::size_t n) {
       std::string doc;
       for (std::size_t i = 0; i < n; ++i)
         doc += raw("{SSs" + std::to_string(i) + ",MDBO}");
       return doc + raw("{USs0}x");
     },
     true, 100'000},
    {"notes", [](std::size_t n) { return repeat(raw("x{FN1 n}"), n); }, true, 100'000},
    {"nesting",
     [](std::size_t n) { return std::string(n, '\xAE') + "MDBO" + std::string(n, '\xAF') + "x"; },
     true, 100'000},
};

void hostileBenchmark(benchmark::State &state, const Hostile *shape, std::size_t n) {
  const std::string &doc = documentFor(shape->name, n, [&] { return shape->make(n); });
  double seconds = 0;
  for (auto _ : state) {
    double once = 0;
    std::uint64_t output = 0;
    if (!timedReading(state, doc, shape->completes, false, once, output))
      return;
    seconds += once;
    state.SetIterationTime(once);
  }
  const double perReading = seconds / static_cast<double>(state.iterations());
  state.counters["ns_per_byte"] = perReading / static_cast<double>(doc.size()) * 1e9;
  state.counters["ns_per_item"] = perReading / static_cast<double>(n) * 1e9;
}

void registerAll() {
  for (const Shape &shape : xyw::shapes::kShapes) {
    const std::string name = shape.name;
    for (std::size_t size : {kSize, 4 * kSize})
      benchmark::RegisterBenchmark(
          ("shape/" + name + "/" + std::to_string(size / kMB) + "MB").c_str(), shapeBenchmark,
          &shape, size, false)
          ->Iterations(kRuns)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("scale/" + name).c_str(), scaleBenchmark, &shape)
        ->Iterations(kRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  // Prose through a stream that has the processor fetch the next 8 KB after
  // each read, as a host that reads ahead would (the null reader's too).
  const Shape *prose = xyw::shapes::shapeNamed("prose");
  for (std::size_t size : {kSize, 4 * kSize})
    benchmark::RegisterBenchmark(("read_ahead/prose/" + std::to_string(size / kMB) + "MB").c_str(),
                                 shapeBenchmark, prose, size, true)
        ->Iterations(kRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  for (const Hostile &shape : kHostile)
    for (std::size_t k : {1, 2, 4})
      benchmark::RegisterBenchmark(
          ("hostile/" + std::string(shape.name) + "/" + std::to_string(shape.base * k)).c_str(),
          hostileBenchmark, &shape, shape.base * k)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
