#include "kostka.h"

#include <array>
#include <chrono>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

// One 64-bit seed from the system's random source is all the run needs, and
// seeding the engine from a single word costs a few thousand instructions
// where std::seed_seq over its whole state costs tens of thousands. Some
// toolchains' std::random_device has been weak (older MinGW returned the same
// words every run), so the clock is mixed in as well.
std::mt19937_64 nahodny_generator() {
  std::random_device entropie;
  std::uint64_t semeno = std::uint64_t{entropie()} << 32 | entropie();
  auto cas = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return std::mt19937_64(semeno ^ cas);
}

// The dice source: each 64-bit output of the generator gives two d10.
class Zdroj {
 public:
  Zdroj() : generator_(nahodny_generator()) {}

  void zasej(std::uint64_t seed) {
    generator_.seed(seed);
    ma_zasobu_ = false;
  }

  // A 32-bit word times 10 spreads it over 1 to 10 by its top bits; the 6
  // products whose low half is below 2^32 mod 10 are refused, which leaves
  // every face exactly equally likely.
  int d10() {
    for (;;) {
      std::uint64_t soucin = std::uint64_t{dalsi_slovo()} * 10;
      if (static_cast<std::uint32_t>(soucin) >= 6)
        return static_cast<int>(soucin >> 32) + 1;
    }
  }

 private:
  std::uint32_t dalsi_slovo() {
    if (ma_zasobu_) {
      ma_zasobu_ = false;
      return zasoba_;
    }
    std::uint64_t vystup = generator_();
    zasoba_ = static_cast<std::uint32_t>(vystup >> 32);
    ma_zasobu_ = true;
    return static_cast<std::uint32_t>(vystup);
  }

  std::mt19937_64 generator_;
  std::uint32_t zasoba_ = 0;
  bool ma_zasobu_ = false;
};

Zdroj zdroj;

Podvrh* podvrh = nullptr;

}  // namespace

int Kostka::hod() const {
  if (podvrh != nullptr) return podvrh->vezmi();
  return zdroj.d10();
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

void zasej_kostky(std::uint64_t seed) { zdroj.zasej(seed); }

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
