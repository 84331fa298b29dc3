#include "postava.h"

#include <charconv>
#include <cstring>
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

  explicit Pisar(char* kam) : kam_(kam) {}

  Pisar& operator<<(std::string_view text) {
    std::memcpy(kam_, text.data(), text.size());
    kam_ += text.size();
    return *this;
  }
  Pisar& operator<<(char znak) {
    *kam_++ = znak;
    return *this;
  }
  Pisar& operator<<(int cislo) {
    kam_ = std::to_chars(kam_, kam_ + nejvic_cislic, cislo).ptr;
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
  void opakuj(char znak, std::size_t kolikrat) {
    std::memset(kam_, znak, kolikrat);
    kam_ += kolikrat;
  }

  char* kde() const { return kam_; }

 private:
  char* kam_;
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

Postava::Postava(std::string_view jmeno) : Postava() {
  delka_jmena_ = jmeno.size();
  const std::size_t znaku = pocet_znaku(jmeno);
  karta_.rezervuj(2 + jmeno.size() + znaku + nejvic_zbytku());
  karta_.pripoj("\n");
  karta_.pripoj(jmeno);
  dopis_kartu(znaku);
}

// Around the name, where it already is: a long name is not copied.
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
  Pisar pisar(karta_.volne());
  pisar << pred_vekem << vek_ << pred_atributy << atributy_ << pred_nadanim
        << nadani_ << pred_vadami << vady_ << pred_zazemim << zazemi_
        << na_konci;
  karta_.prodluz(static_cast<std::size_t>(pisar.kde() - karta_.volne()));
}
