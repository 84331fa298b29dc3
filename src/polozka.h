#ifndef POSTAVY_POLOZKA_H_
#define POSTAVY_POLOZKA_H_

#include <string>

// An entry of a folder: its name, and whether it is a folder (a link to one
// counts as one).
struct Polozka {
  std::string jmeno;
  bool slozka;
};

#endif  // POSTAVY_POLOZKA_H_
