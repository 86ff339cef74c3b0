// Cost of a whole reading (allocate, init, fill to the end, free) through
// an in-memory stream, per shape of document. Each benchmark also times a
// memcpy of the same bytes through 4096-byte buffers in the same run and
// reports the reading's rate as a fraction of it (counter vs_memcpy: 0.25
// means a quarter of the memcpy rate). out_per_in is the number of token
// bytes written per input byte. ns_per_byte (and ns_per_item for the
// hostile shapes) show whether a cost stays linear as the size grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/documents.h"
#include "lean_reading.h"
#include "shapes.h"

namespace {

using Clock = std::chrono::steady_clock;
using xyw::bench::Lean;
using xyw::bench::readOnce;
using xyw::shapes::raw;
using xyw::test::repeat;

// Seconds per byte of copying the document through a 4096-byte buffer.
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

// Documents are built once per shape and size.
const std::string &documentFor(const std::string &key, const std::function<std::string()> &make) {
  static std::map<std::string, std::string> cache;
  auto found = cache.find(key);
  if (found == cache.end())
    found = cache.emplace(key, make()).first;
  return found->second;
}

void runReading(benchmark::State &state, const std::string &document, double items,
                bool mustComplete, bool readAhead = false) {
  const double copyRate = memcpySecondsPerByte(document);
  double seconds = 0;
  std::uint64_t output = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const Lean lean = readOnce(document, readAhead);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (mustComplete && !lean.ok) {
      state.SkipWithError("the reading did not complete");
      return;
    }
    output = lean.output;
    benchmark::DoNotOptimize(lean.output);
  }
  const double perByte =
      seconds / static_cast<double>(state.iterations()) / static_cast<double>(document.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
  state.counters["vs_memcpy"] = copyRate / perByte;
  state.counters["ns_per_byte"] = perByte * 1e9;
  // Token bytes written per input byte: translated text and notes write
  // far more than they read.
  state.counters["out_per_in"] = static_cast<double>(output) / static_cast<double>(document.size());
  if (items > 0)
    state.counters["ns_per_item"] = seconds / static_cast<double>(state.iterations()) / items * 1e9;
}

using Maker = std::string (*)(std::size_t);

void BM_Shape(benchmark::State &state, Maker make, const char *name) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string &doc =
      documentFor(std::string(name) + std::to_string(size), [&] { return make(size); });
  runReading(state, doc, 0, true);
}

// The same through a host whose stream reads ahead: what a document that
// does not fit the caches costs once the host's memory is not waited for.
void BM_ReadAhead(benchmark::State &state, Maker make, const char *name) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string &doc =
      documentFor(std::string(name) + std::to_string(size), [&] { return make(size); });
  runReading(state, doc, 0, true, true);
}

constexpr std::int64_t kMB = 1 << 20;

BENCHMARK_CAPTURE(BM_Shape, prose, &xyw::shapes::prose, "prose")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shape, tabbed, &xyw::shapes::tabbedProse, "tabbed")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shape, typical, &xyw::shapes::typical, "typical")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shape, dense, &xyw::shapes::dense, "dense")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shape, translated, &xyw::shapes::translated, "translated")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shape, notes, &xyw::shapes::manyNotes, "notes")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAhead, prose, &xyw::shapes::prose, "prose")
    ->Arg(kMB)
    ->Arg(64 * kMB)
    ->Unit(benchmark::kMillisecond);

// Hostile shapes, each at N, 2N and 4N items.

struct Hostile {
  const char *name;
  std::string (*make)(std::size_t n);
  bool completes;
};

const Hostile kHostile[] = {
    {"unclosed_footnote", [](std::size_t n) { return raw("x{FN1") + std::string(n, 'n'); }, false},
    {"long_argument", [](std::size_t n) { return raw("{MD") + std::string(n, 'B') + raw("}x"); },
     true},
    {"items_in_one_command",
     [](std::size_t n) { return raw("{") + repeat("MDBO,MDNM,", n / 2) + raw("}x"); }, true},
    {"styles",
     [](std::size_t n) {
       std::string doc;
       for (std::size_t i = 0; i < n; ++i)
         doc += raw("{SSs" + std::to_string(i) + ",MDBO}");
       return doc + raw("{USs0}x");
     },
     true},
    {"notes", [](std::size_t n) { return repeat(raw("x{FN1 n}"), n); }, true},
    {"nesting",
     [](std::size_t n) { return std::string(n, '\xAE') + "MDBO" + std::string(n, '\xAF') + "x"; },
     true},
};

void BM_Hostile(benchmark::State &state) {
  const Hostile &shape = kHostile[state.range(0)];
  const auto n = static_cast<std::size_t>(state.range(1));
  state.SetLabel(shape.name);
  const std::string &doc =
      documentFor(std::string(shape.name) + std::to_string(n), [&] { return shape.make(n); });
  runReading(state, doc, static_cast<double>(n), shape.completes);
}

void hostileArgs(benchmark::internal::Benchmark *b) {
  const std::int64_t base[] = {5 * kMB, kMB, 100'000, 100'000, 100'000, 100'000};
  for (std::int64_t shape = 0; shape < 6; ++shape)
    for (std::int64_t k : {1, 2, 4})
      b->Args({shape, base[shape] * k});
}

BENCHMARK(BM_Hostile)->Apply(hostileArgs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
