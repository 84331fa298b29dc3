// The cost of each step of making a character, so that a change to one of
// them shows.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "editor.h"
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

// A key typed and taken back at the end of a line whose last `range(0)`
// characters take no column, as zero-width spaces pasted in: the row's
// walk back from the cursor is bounded, so a key costs the same however
// long the run.
void BM_klavesa_za_znaky_bez_sirky(benchmark::State& stav) {
  std::string vlozeni = "\x1b[200~ab";
  for (std::int64_t i = 0; i < stav.range(0); ++i) vlozeni += "\xE2\x80\x8B";
  vlozeni += "\x1b[201~";
  Editor editor;
  editor.zacni("> ", nullptr, {}, {80, 24});
  for (char bajt : vlozeni) editor.vezmi(bajt);
  editor.dokresli();
  editor.vydej_vystup();
  for (auto _ : stav) {
    for (char bajt : {'x', '\x7f'}) {
      editor.vezmi(bajt);
      editor.dokresli();
    }
    benchmark::DoNotOptimize(editor.vydej_vystup());
  }
}
BENCHMARK(BM_klavesa_za_znaky_bez_sirky)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
