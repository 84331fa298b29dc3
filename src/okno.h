#ifndef POSTAVY_OKNO_H_
#define POSTAVY_OKNO_H_

// The size of the terminal's window; 0 where it is not known.
struct Okno {
  int sirka = 0;
  int vyska = 0;
};

#endif  // POSTAVY_OKNO_H_
