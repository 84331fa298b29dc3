#ifndef POSTAVY_RADEK_KONZOLE_H_
#define POSTAVY_RADEK_KONZOLE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "prikazy_konzole.h"

// How many cells a console gives a character, learned from the console:
// many give a wide character two, Wine's gives each UTF-16 unit one.
struct BunkyKonzole {
  std::size_t siroky = 2;     // a character of two columns, below U+10000
  std::size_t bez_sirky = 0;  // a character of no width, as a mark
  std::size_t mimo_bmp_uzky = 1;
  std::size_t mimo_bmp_siroky = 2;

  std::size_t bunek(char32_t znak) const;
};

// The console's row as the editor's commands leave it: what was written
// from the row's start, by the columns the editor counts, so that its moves
// by columns become moves by the cells the console keeps.
class RadekKonzole {
 public:
  explicit RadekKonzole(BunkyKonzole bunky) : bunky_(bunky) {}

  // `prikaz` as the console is to carry it out: a move by cells.
  PrikazKonzole preloz(const PrikazKonzole& prikaz);

 private:
  // One column: the character that begins there with the marks after it,
  // or nothing where a wide character's right half is.
  struct Sloupec {
    std::u32string znaky = std::u32string(1, U' ');
  };

  void pis(const std::string& text);
  // The cells of the columns before `sloupec`.
  std::size_t bunek_pred(std::size_t sloupec) const;

  BunkyKonzole bunky_;
  std::vector<Sloupec> sloupce_;
  std::size_t kurzor_ = 0;
};

#endif  // POSTAVY_RADEK_KONZOLE_H_
