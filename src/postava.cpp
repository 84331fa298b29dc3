#include "postava.h"

#include <array>
#include <charconv>
#include <utility>

#include "kostka.h"
#include "text.h"
#include "zazemi.h"

namespace {

// Each trait gets one background roll; the highest level it reaches is kept.
Mapa hod_zazemi_pro(const std::vector<Zazemi>& seznam) {
  Mapa mapa;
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

void pridej_cislo(std::string& text, int cislo) {
  std::array<char, 16> cislice;
  auto konec =
      std::to_chars(cislice.data(), cislice.data() + cislice.size(), cislo).ptr;
  text.append(cislice.data(), konec);
}

void pridej_mapu(std::string& text, const Mapa& mapa) {
  text += '{';
  for (std::size_t i = 0; i < mapa.size(); ++i) {
    if (i > 0) text += ", ";
    text += '\'';
    text += mapa[i].first;
    text += "': ";
    pridej_cislo(text, mapa[i].second);
  }
  text += '}';
}

constexpr std::string_view dvanact_mezer = "            ";

}  // namespace

Postava::Postava(std::string jmeno)
    : jmeno_(std::move(jmeno)), atributy_{{"obr", 0}, {"kon", 0}, {"sarm", 0},
                                          {"vyr", 0}, {"int", 0}, {"roz", 0}} {
  for (auto& atribut : atributy_) atribut.second = Kostka().hod_atrib();
  int kon = atributy_[1].second;
  vek_ = 20 * kon + Kostka().hod() + Kostka().hod();
  nadani_ = hod_zazemi_pro(nadani_seznam);
  vady_ = hod_zazemi_pro(vady_seznam);
  zazemi_ = Kostka().hod() + Kostka().hod();
}

std::string Postava::karta() const {
  std::size_t znaku = pocet_znaku(jmeno_);
  std::string text;
  text.reserve(jmeno_.size() + znaku + 640);
  text += '\n';
  text += jmeno_;
  text += '\n';
  text.append(znaku, '=');
  text += "\nMaximální stáří: ";
  pridej_cislo(text, vek_);
  text += " let.";
  text += dvanact_mezer;
  text += "\n\nAtributy\n";
  pridej_mapu(text, atributy_);
  text += dvanact_mezer;
  text += "\n\nNadání\n";
  pridej_mapu(text, nadani_);
  text += "\n\nVady\n";
  pridej_mapu(text, vady_);
  text += "\n\nBody zázemí: ";
  pridej_cislo(text, zazemi_);
  text += ".\n";
  return text;
}
