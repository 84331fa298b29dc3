#ifndef POSTAVY_DOPLNENI_H_
#define POSTAVY_DOPLNENI_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "polozka.h"

// The entries of the folder `slozka` ("" for the current one); none where it
// can't be read.
using Vypis = std::function<std::vector<Polozka>(const std::string& slozka)>;

// Tab pressed at the end of a file name, again and again: the first press
// adds what the names that fit share, and where more than one still fits,
// the next press lists them. The names that fit are folders, ending in the
// first of `oddelovace` (the characters that separate folders), and sheets
// without ".txt"; "." and ".." are completed to the folders they name.
class Doplnovani {
 public:
  struct Krok {
    std::string pridat;               // to add at the cursor
    std::vector<std::string> vypsat;  // to list; empty where nothing is
  };
  Krok tab(const std::string& zacatek, const Vypis& vypis,
           std::string_view oddelovace = "/");

  // Forgets the presses before, as any other key does: the next Tab is a
  // first one again.
  void zapomen() { znovu_ = false; }

 private:
  bool znovu_ = false;
};

#endif  // POSTAVY_DOPLNENI_H_
