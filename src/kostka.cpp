#include "kostka.h"

#include <array>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

// A std::random_device may be weak on some toolchains (older MinGW returned
// the same words every run), so the clock is mixed in as well.
std::mt19937_64 nahodny_generator() {
  std::random_device entropie;
  std::array<std::uint32_t, 8> slova{};
  for (std::size_t i = 0; i + 2 < slova.size(); ++i) slova[i] = entropie();
  auto cas = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  slova[slova.size() - 2] = static_cast<std::uint32_t>(cas);
  slova[slova.size() - 1] = static_cast<std::uint32_t>(cas >> 32);
  std::seed_seq semeno(slova.begin(), slova.end());
  return std::mt19937_64(semeno);
}

std::mt19937_64& generator() {
  static std::mt19937_64 generator = nahodny_generator();
  return generator;
}

// Rejecting the top partial run of 10 keeps every face equally likely; it
// happens about once in 2^61 draws.
int d10(std::mt19937_64& g) {
  constexpr std::uint64_t strop =
      std::numeric_limits<std::uint64_t>::max() -
      std::numeric_limits<std::uint64_t>::max() % 10;
  std::uint64_t x;
  do {
    x = g();
  } while (x >= strop);
  return static_cast<int>(x % 10) + 1;
}

Podvrh* podvrh = nullptr;

}  // namespace

int Kostka::hod() const {
  if (podvrh != nullptr) return podvrh->vezmi();
  return d10(generator());
}

int Kostka::hod_atrib() const {
  static constexpr std::array<int, 10> tabulka = {1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
  return tabulka[Kostka().hod() - 1];
}

int Kostka::hod_zazemi() const {
  static constexpr std::array<int, 11> tabulka = {0, 0, 0, 0, 0, 0,
                                                  1, 2, 3, 4, 5};
  int vysledek = hod();
  if (vysledek == 10 && hod() > 7) vysledek = 11;
  return tabulka[vysledek - 1];
}

void zasej_kostky(std::uint64_t seed) { generator().seed(seed); }

Podvrh::Podvrh(std::vector<int> hody) : hody_(std::move(hody)) {
  if (podvrh != nullptr) throw std::logic_error("a loaded die is in use");
  podvrh = this;
}

Podvrh::~Podvrh() { podvrh = nullptr; }

int Podvrh::vezmi() {
  if (dalsi_ == hody_.size()) throw std::out_of_range("loaded die ran out");
  int hod = hody_[dalsi_++];
  if (hod < 1 || hod > 10) throw std::out_of_range("loaded die face not 1-10");
  return hod;
}
