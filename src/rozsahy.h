#ifndef POSTAVY_ROZSAHY_H_
#define POSTAVY_ROZSAHY_H_

#include <algorithm>
#include <cstddef>
#include <iterator>

// A range of code points, both ends included, as the generated tables hold
// them: sorted, apart from one another.
struct Rozsah {
  char32_t od;
  char32_t po;
};

// Whether `kod` lies in one of the ranges of `tabulka`.
template <std::size_t N>
bool v_tabulce(const Rozsah (&tabulka)[N], char32_t kod) {  // NOLINT
  const Rozsah* za = std::upper_bound(
      std::begin(tabulka), std::end(tabulka), kod,
      [](char32_t k, const Rozsah& rozsah) { return k < rozsah.od; });
  return za != std::begin(tabulka) && kod <= std::prev(za)->po;
}

#endif  // POSTAVY_ROZSAHY_H_
