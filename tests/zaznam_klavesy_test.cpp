#include "zaznam_klavesy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "klavesy.h"
#include "popis_klaves.h"

namespace {

// The keys that a console's `zaznamy` come to in the key decoder, as
// popis_klaves() words them; every record is a whole key, so a wait for
// more never outlasts it.
std::string klavesy(const std::vector<ZaznamKlavesy>& zaznamy) {
  PrevodKlaves prevod;
  Klavesnice klavesnice;
  std::vector<Klavesa> vysledek;
  std::string popis;
  for (const ZaznamKlavesy& zaznam : zaznamy) {
    std::string bajty;
    prevod.vezmi(zaznam, &bajty);
    for (char bajt : bajty)
      klavesnice.vezmi(static_cast<unsigned char>(bajt), &vysledek);
    if (klavesnice.ceka_na_sekvenci()) klavesnice.vyprselo(&vysledek);
    pripis_klavesy(vysledek, &popis);
    vysledek.clear();
  }
  return popis;
}

constexpr std::uint32_t levy_ctrl = ovladac::levy_ctrl;
constexpr std::uint32_t levy_alt = ovladac::levy_alt;
constexpr std::uint32_t altgr = ovladac::levy_ctrl | ovladac::pravy_alt;

ZaznamKlavesy stisk(std::uint16_t klavesa, char16_t znak,
                    std::uint32_t ovladace = 0, std::uint16_t opakovani = 1) {
  return {true, opakovani, klavesa, znak, ovladace};
}
ZaznamKlavesy pusteni(std::uint16_t klavesa, char16_t znak,
                      std::uint32_t ovladace = 0) {
  return {false, 1, klavesa, znak, ovladace};
}

TEST(PrevodKlaves, RecordsBecomeTheKeysAnXtermSends) {
  struct Pripad {
    const char* co;
    std::vector<ZaznamKlavesy> zaznamy;
    std::string klavesy;
  };
  const Pripad pripady[] = {
      {"letters, released",
       {stisk('E', u'E'), pusteni('E', u'E'), stisk('V', u'v'),
        pusteni('V', u'v')},
       "E v"},
      {"a Czech letter", {stisk('2', u'\u011B')}, "\u011B"},
      {"arrows, Home, End",
       {stisk(virtualni::vlevo, 0), stisk(virtualni::vpravo, 0),
        stisk(virtualni::nahoru, 0), stisk(virtualni::dolu, 0),
        stisk(virtualni::home, 0), stisk(virtualni::end, 0)},
       "vlevo vpravo nahoru dolu home end"},
      {"Ctrl and Alt with arrows",
       {stisk(virtualni::vlevo, 0, levy_ctrl),
        stisk(virtualni::vpravo, 0, levy_alt)},
       "ctrl+vlevo alt+vpravo"},
      {"Delete, Insert, Page keys",
       {stisk(virtualni::del, 0), stisk(virtualni::insert, 0),
        stisk(virtualni::page_up, 0), stisk(virtualni::page_down, 0)},
       "delete sekvence:~ sekvence:~ sekvence:~"},
      {"Backspace, Tab, Enter",
       {stisk(0x08, u'\b'), stisk(0x09, u'\t'), stisk(0x0D, u'\r')},
       "DEL ^I enter"},
      // No Alt is made of Escape at a console: it is a key of its own.
      {"Escape at once, then a letter",
       {stisk(0x1B, u'\x1b'), stisk('X', u'x')},
       "klavesa-esc x"},
      {"Ctrl+letters",
       {stisk('A', u'\x01', levy_ctrl), stisk('C', u'\x03', levy_ctrl),
        stisk('W', u'\x17', levy_ctrl)},
       "^A ^C ^W"},
      {"Alt with a key",
       {stisk('B', u'b', levy_alt), stisk(0x08, u'\b', levy_alt)},
       "alt+b alt+\x7f"},
      // Ctrl+Backspace takes a word, as Alt+Backspace; Ctrl+Delete the
      // word after the cursor.
      {"Ctrl with Backspace and Delete",
       {stisk(0x08, u'\x7f', levy_ctrl), stisk(virtualni::del, 0, levy_ctrl)},
       "alt+\x7f ctrl+delete"},
      {"AltGr gives its character",
       {stisk('Q', u'\\', altgr), stisk('V', u'@', altgr),
        stisk('B', u'{', altgr), stisk('F', u'[', altgr),
        stisk(0x20, u' ', altgr)},
       "\\ @ { [  "},
      {"a surrogate pair over two records",
       {stisk(0, u'\xD83D'), stisk(0, u'\xDE00')},
       "\U0001F600"},
      {"pairs at the edges of the halves' ranges",
       {stisk(0, u'\xD800'), stisk(0, u'\xDC00'), stisk(0, u'\xD800'),
        stisk(0, u'\xDFFF'), stisk(0, u'\xD83D'), stisk(0, u'\xDC00'),
        stisk(0, u'\xDBFF'), stisk(0, u'\xDFFF')},
       "\U00010000 \U000103FF \U0001F400 \U0010FFFF"},
      {"a half of a pair alone",
       {stisk(0, u'\xD83D'), stisk('A', u'a'), stisk(0, u'\xDE00')},
       "\uFFFD a \uFFFD"},
      {"a key after a pair is itself",
       {stisk(0, u'\xD83D'), stisk(0, u'\xDE00'), stisk('A', u'a')},
       "\U0001F600 a"},
      {"a repeat count, 0 taken as 1",
       {stisk('X', u'x', 0, 3), stisk(virtualni::vlevo, 0, 0, 2),
        stisk('Y', u'y', 0, 0)},
       "x x x vlevo vlevo y"},
      {"Alt released with its keypad character",
       {stisk(virtualni::alt, 0, levy_alt), stisk(0x61, 0, levy_alt),
        pusteni(0x61, 0, levy_alt), pusteni(virtualni::alt, u'\u00E1')},
       "\u00E1"},
      {"keys of no meaning: Shift, a dead key, F1",
       {stisk(0x10, 0), stisk(0xDE, 0), stisk(0x70, 0), stisk('A', u'\u00E1')},
       "\u00E1"},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(klavesy(pripad.zaznamy), pripad.klavesy) << pripad.co;
}

}  // namespace
