#include "postava.h"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "kostka.h"
#include "text.h"
#include "zazemi.h"

namespace {

// Each trait gets one background roll; the highest level it reaches is kept.
Mapa hod_zazemi_pro(const Rada<Zazemi>& seznam) {
  Mapa mapa;
  mapa.reserve(seznam.size());
  for (const Zazemi& zazemi : seznam) {
    int hod = Kostka().hod_zazemi();
    for (int uroven : zazemi.body()) {
      if (uroven <= hod) {
        mapa.emplace_back(zazemi.jmeno(), uroven);
        break;
      }
    }
  }
  return mapa;
}

// The sheet's fixed part is written straight into storage sized for it
// beforehand, which costs far less than growing a string piece by piece.
// Every piece is checked against the room, so that a text longer than the
// room made for it fails at once instead of writing past it.
class Pisar {
 public:
  // The most characters that one number can take.
  static constexpr std::size_t nejvic_cislic = 11;

  // The most characters that `mapa` can take.
  static std::size_t delka_mapy(const Mapa& mapa) {
    std::size_t delka = 2;
    for (const auto& polozka : mapa)
      delka += polozka.first.size() + nejvic_cislic + 6;
    return delka;
  }

  Pisar(char* kam, std::size_t volno) : kam_(kam), konec_(kam + volno) {}

  Pisar& operator<<(std::string_view text) {
    over_misto(text.size());
    std::memcpy(kam_, text.data(), text.size());
    kam_ += text.size();
    return *this;
  }
  Pisar& operator<<(char znak) {
    over_misto(1);
    *kam_++ = znak;
    return *this;
  }
  Pisar& operator<<(int cislo) {
    over_misto(nejvic_cislic);
    char* za = std::to_chars(kam_, kam_ + nejvic_cislic, cislo).ptr;
    // The room reckons every number at its longest; what this one leaves
    // of it is given up, so that the room runs out exactly as reckoned.
    konec_ -= nejvic_cislic - static_cast<std::size_t>(za - kam_);
    kam_ = za;
    return *this;
  }
  Pisar& operator<<(const Mapa& mapa) {
    *this << '{';
    for (std::size_t i = 0; i < mapa.size(); ++i) {
      if (i > 0) *this << ", ";
      *this << '\'' << mapa[i].first << "': " << mapa[i].second;
    }
    return *this << '}';
  }
  char* kde() const { return kam_; }

 private:
  void over_misto(std::size_t n) const {
    if (static_cast<std::size_t>(konec_ - kam_) < n)
      throw std::logic_error("list postavy se nevejde do místa pro něj");
  }

  char* kam_;
  char* konec_;
};

constexpr std::string_view pred_vekem = "\nMaximální stáří: ";
constexpr std::string_view pred_atributy = " let.            \n\nAtributy\n";
constexpr std::string_view pred_nadanim = "            \n\nNadání\n";
constexpr std::string_view pred_vadami = "\n\nVady\n";
constexpr std::string_view pred_zazemim = "\n\nBody zázemí: ";
constexpr std::string_view na_konci = ".\n";
constexpr std::size_t pevna_delka = 3 + pred_vekem.size() +
                                    pred_atributy.size() + pred_nadanim.size() +
                                    pred_vadami.size() + pred_zazemim.size() +
                                    na_konci.size() + 2 * Pisar::nejvic_cislic;

}  // namespace

Postava::Postava()
    : atributy_{{"obr", 0}, {"kon", 0}, {"sarm", 0},
                {"vyr", 0}, {"int", 0}, {"roz", 0}} {
  for (auto& atribut : atributy_) atribut.second = Kostka().hod_atrib();
  int kon = atributy_[1].second;
  vek_ = 20 * kon + Kostka().hod() + Kostka().hod();
  nadani_ = hod_zazemi_pro(nadani_seznam);
  vady_ = hod_zazemi_pro(vady_seznam);
  zazemi_ = Kostka().hod() + Kostka().hod();
}

// Around the name, in its own storage: the sheet's first line feed moves the
// name along by one byte, and nothing else is copied.
Postava::Postava(Retezec jmeno) : Postava() {
  delka_jmena_ = jmeno.size();
  const std::size_t znaku = pocet_znaku(jmeno);
  karta_ = std::move(jmeno);
  karta_.rezervuj(2 + znaku + nejvic_zbytku());
  karta_.vloz_na_zacatek('\n');
  dopis_kartu(znaku);
}

// The most bytes that the sheet's lines after the underline can take.
std::size_t Postava::nejvic_zbytku() const {
  return pevna_delka + Pisar::delka_mapy(atributy_) +
         Pisar::delka_mapy(nadani_) + Pisar::delka_mapy(vady_);
}

// The sheet from the end of the name on, in room made for it.
void Postava::dopis_kartu(std::size_t znaku) {
  karta_.pripoj("\n");
  karta_.pripoj(znaku, '=');
  // The room that was reserved for it, not what the storage happens to have,
  // so that a sheet longer than reckoned fails every time.
  Pisar pisar(karta_.volne(), nejvic_zbytku());
  pisar << pred_vekem << vek_ << pred_atributy << atributy_ << pred_nadanim
        << nadani_ << pred_vadami << vady_ << pred_zazemim << zazemi_
        << na_konci;
  karta_.prodluz(static_cast<std::size_t>(pisar.kde() - karta_.volne()));
}
