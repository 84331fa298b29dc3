#ifndef POSTAVY_PRIKAZY_KONZOLE_H_
#define POSTAVY_PRIKAZY_KONZOLE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One thing for a console's own calls to do, where it does not carry out
// terminal sequences itself.
struct PrikazKonzole {
  enum class Druh {
    text,            // write `text`, UTF-8, from the cursor on
    na_zacatek,      // CR: to the row's first column
    novy_radek,      // LF: to the next row, scrolling at the bottom
    vlevo,           // `pocet` columns left, no further than the first
    vpravo,          // `pocet` columns right, no further than the last
    nahoru,          // `pocet` rows up, no further than the window's top
    smaz_do_konce,   // blank from the cursor to the row's end
    smaz_pod,        // that, and every row below
    smaz_obrazovku,  // blank the window, the cursor to its top left
  };
  Druh druh;
  std::size_t pocet = 0;
  std::string text;

  bool operator==(const PrikazKonzole& jiny) const {
    return druh == jiny.druh && pocet == jiny.pocet && text == jiny.text;
  }
};

// What the line editor writes (text, CR, LF, BS and the few sequences it
// uses: CSI n A, C, D, K, J, H with 2J, and the bracketed paste switch)
// as console calls to make. The paste switch, which a console has no use
// for, and anything else are dropped.
std::vector<PrikazKonzole> prikazy_konzole(std::string_view bajty);

#endif  // POSTAVY_PRIKAZY_KONZOLE_H_
