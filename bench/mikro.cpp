// The cost of each step of making a character, so that a change to one of
// them shows.

#include <benchmark/benchmark.h>

#include "kostka.h"
#include "postava.h"

namespace {

void BM_hod(benchmark::State& stav) {
  zasej_kostky(1);
  for (auto _ : stav) benchmark::DoNotOptimize(Kostka().hod());
}
BENCHMARK(BM_hod);

void BM_hod_zazemi(benchmark::State& stav) {
  zasej_kostky(1);
  for (auto _ : stav) benchmark::DoNotOptimize(Kostka().hod_zazemi());
}
BENCHMARK(BM_hod_zazemi);

// A character's rolls and its sheet, which it makes at once.
void BM_postava(benchmark::State& stav) {
  zasej_kostky(1);
  for (auto _ : stav) {
    Postava postava(Retezec("Postava 123"));
    benchmark::DoNotOptimize(postava.zazemi());
  }
}
BENCHMARK(BM_postava);

}  // namespace

BENCHMARK_MAIN();
