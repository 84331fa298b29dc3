#ifndef POSTAVY_ZALOMENI_H_
#define POSTAVY_ZALOMENI_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// `text` broken into rows of at most `sloupcu` columns, between words where
// it can be; a word wider than a row is broken where the row ends.
std::vector<std::u32string> zalom(const std::u32string& text,
                                  std::size_t sloupcu);

// A question as the editor's row shows it in a window `sloupcu` columns
// wide: where it would leave less than a quarter of the row to its answer,
// its first words go on rows of their own above (`hlava`, each whole), so
// that the row holds the rest (`radek`) with room to answer. A question
// that leaves room, or whose last word alone would not, is the row's whole.
struct RozdelenaVyzva {
  std::vector<std::u32string> hlava;
  std::u32string radek;
};
RozdelenaVyzva rozdel_vyzvu(std::u32string_view vyzva, std::size_t sloupcu);

#endif  // POSTAVY_ZALOMENI_H_
