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
// Every piece is checked against the room as it was reckoned, and what a
// piece leaves of its reckoning is given up, so that a text longer than
// reckoned fails at once, every time, instead of writing past its room.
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
    pis(text);
    return *this;
  }
  Pisar& operator<<(int cislo) {
    over_misto(nejvic_cislic);
    vzdej_zbytek(nejvic_cislic, pis_cislo(cislo));
    return *this;
  }
  // One check for the whole map, which keeps its writing quick.
  Pisar& operator<<(const Mapa& mapa) {
    const std::size_t delka = delka_mapy(mapa);
    over_misto(delka);
    const char* zacatek = kam_;
    pis("{");
    for (std::size_t i = 0; i < mapa.size(); ++i) {
      if (i > 0) pis(", ");
      pis("'");
      pis(mapa[i].first);
      pis("': ");
      pis_cislo(mapa[i].second);
    }
    pis("}");
    vzdej_zbytek(delka, static_cast<std::size_t>(kam_ - zacatek));
    return *this;
  }
  char* kde() const { return kam_; }

 private:
  void over_misto(std::size_t n) const {
    if (static_cast<std::size_t>(konec_ - kam_) < n)
      throw std::logic_error("list postavy se nevejde do místa pro něj");
  }
  void vzdej_zbytek(std::size_t pocitano, std::size_t zapsano) {
    konec_ -= pocitano - zapsano;
  }
  void pis(std::string_view text) {
    std::memcpy(kam_, text.data(), text.size());
    kam_ += text.size();
  }
  std::size_t pis_cislo(int cislo) {
    char* za = std::to_chars(kam_, kam_ + nejvic_cislic, cislo).ptr;
    const auto delka = static_cast<std::size_t>(za - kam_);
    kam_ = za;
    return delka;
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

// A long name is taken over with its storage, where the sheet is made
// around it: the sheet's first line feed moves it along by one byte, and
// nothing else is copied. A short one is copied into storage of the sheet's
// size, and its own is left to be used again.
Postava::Postava(Retezec&& jmeno) : Postava() {
  constexpr std::size_t dlouhe_jmeno = 4096;
  delka_jmena_ = jmeno.size();
  const std::size_t znaku = pocet_znaku(jmeno);
  const std::size_t zbytek = nejvic_zbytku();
  if (jmeno.size() >= dlouhe_jmeno) {
    karta_ = std::move(jmeno);
    karta_.rezervuj(2 + znaku + zbytek);
    karta_.vloz_na_zacatek('\n');
  } else {
    karta_.rezervuj(2 + jmeno.size() + znaku + zbytek);
    karta_.pripoj("\n");
    karta_.pripoj(jmeno);
  }
  dopis_kartu(znaku, zbytek);
}

// The most bytes that the sheet's lines after the underline can take.
std::size_t Postava::nejvic_zbytku() const {
  return pevna_delka + Pisar::delka_mapy(atributy_) +
         Pisar::delka_mapy(nadani_) + Pisar::delka_mapy(vady_);
}

// The sheet from the end of the name on, in room made for it.
void Postava::dopis_kartu(std::size_t znaku, std::size_t zbytek) {
  karta_.pripoj("\n");
  karta_.pripoj(znaku, '=');
  // The room that was reserved for it, not what the storage happens to have,
  // so that a sheet longer than reckoned fails every time.
  Pisar pisar(karta_.volne(), zbytek);
  pisar << pred_vekem << vek_ << pred_atributy << atributy_ << pred_nadanim
        << nadani_ << pred_vadami << vady_ << pred_zazemim << zazemi_
        << na_konci;
  karta_.prodluz(static_cast<std::size_t>(pisar.kde() - karta_.volne()));
}
