#ifndef POSTAVY_OKNO_H_
#define POSTAVY_OKNO_H_

#include <cstddef>

// The size of the terminal's window; 0 where it is not known.
struct Okno {
  int sirka = 0;
  int vyska = 0;
};

// The columns the line editor writes in: all but the last, so that nothing
// depends on how a terminal wraps there; of 80 where the width is unknown.
inline std::size_t sloupcu_k_psani(Okno okno) {
  const std::size_t sirka =
      okno.sirka > 0 ? static_cast<std::size_t>(okno.sirka) : 80;
  return sirka > 1 ? sirka - 1 : 1;
}

// The window's rows; 24 where the height is unknown.
inline std::size_t radku_okna(Okno okno) {
  return okno.vyska > 0 ? static_cast<std::size_t>(okno.vyska) : 24;
}

#endif  // POSTAVY_OKNO_H_
