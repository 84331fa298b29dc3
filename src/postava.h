#ifndef POSTAVY_POSTAVA_H_
#define POSTAVY_POSTAVA_H_

#include <string_view>
#include <utility>
#include <vector>

#include "retezec.h"

// A map from key to value that keeps its entries in the order they were
// entered. Keys are the attribute names and the catalogue's trait names, which
// live as long as the program.
using Mapa = std::vector<std::pair<std::string_view, int>>;

// One generated character. Its creation rolls everything but the name and
// makes its sheet, and nothing changes it afterwards.
class Postava {
 public:
  // Rolls, in order: the six attributes, the maximum age, the talents and
  // flaws, the background points.
  // A long name's storage becomes the sheet's; a short name is copied, and
  // `jmeno` keeps its storage, to be used again.
  explicit Postava(Retezec&& jmeno);

  std::string_view jmeno() const {
    return std::string_view(karta_).substr(1, delka_jmena_);
  }
  // "obr", "kon", "sarm", "vyr", "int", "roz", each 1 to 5.
  const Mapa& atributy() const { return atributy_; }
  // Maximum age in years, 22 to 120.
  int vek() const { return vek_; }
  // Traits the character has, in catalogue order, with the level of each.
  const Mapa& nadani() const { return nadani_; }
  const Mapa& vady() const { return vady_; }
  // Background points, 2 to 20.
  int zazemi() const { return zazemi_; }

  // The character sheet: fifteen lines, each ending in a line feed.
  std::string_view karta() const { return karta_; }

 private:
  Postava();
  std::size_t nejvic_zbytku() const;
  // The lines after the name, in room for `zbytek` bytes.
  void dopis_kartu(std::size_t znaku, std::size_t zbytek);

  Mapa atributy_;
  int vek_ = 0;
  Mapa nadani_;
  Mapa vady_;
  int zazemi_ = 0;
  // The name is held in the sheet only, so that a long one is held once.
  std::size_t delka_jmena_ = 0;
  Retezec karta_;
};

#endif  // POSTAVY_POSTAVA_H_
