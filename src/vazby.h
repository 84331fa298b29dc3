#ifndef POSTAVY_VAZBY_H_
#define POSTAVY_VAZBY_H_

#include <cstddef>

#include "klavesy.h"

// What a key does in the line editor.
enum class Prikaz {
  zadny,  // nothing: the key is bound to nothing
  vloz,   // the character typed goes into the line
  odpoved,
  konec_nebo_smaz,  // the end of input on an empty line, else smaz_vpravo
  preruseni,
  ukonceni,
  pozastaveni,
  znak_vlevo,
  znak_vpravo,
  slovo_vlevo,
  slovo_vpravo,
  na_zacatek,
  na_konec,
  smaz_vlevo,
  smaz_vpravo,
  vyjmi_do_konce,
  vyjmi_do_zacatku,
  vyjmi_k_mezere,  // back over blanks, then over what is not blank
  vyjmi_slovo_vpravo,
  vyjmi_slovo_vlevo,
  vloz_vyjmute,
  vloz_starsi_vyjmute,  // right after a yank: the older kill in its place
  prohod_znaky,
  prohod_slova,
  velke_pismeno_slova,
  velka_pismena_slova,
  mala_pismena_slova,
  vrat_zmenu,
  vrat_radek,  // every change of the line taken back
  smaz_radek,  // the whole line, as one change to undo
  starsi,
  novejsi,
  nejstarsi,
  nejnovejsi,
  posledni_slovo,  // the earlier answer's last word, again for older ones
  hledej_zpet,     // the incremental search back through the answers
  hledej_vpred,
  zrus,  // a search ends, the line as it was before it
  doplnuj,
  smaz_obrazovku,
  predpona_ctrl_x,
};

// A key and what it does; `nazev` is the key as the README's table of keys
// names it.
struct Vazba {
  Klavesa::Druh druh;
  char32_t znak;  // a control's byte, or the key Alt is held with
  bool s_ctrl;    // for a key of a sequence: the modifiers it is bound with
  bool s_alt;
  bool po_ctrl_x;  // the second key after Ctrl+X
  Prikaz prikaz;
  const char* nazev;
};

// What `klavesa` does, where `po_ctrl_x` tells whether Ctrl+X came right
// before it, at a terminal whose own characters are `znaky`. A character
// typed is vloz, but after Ctrl+X, where it is bound to nothing. The
// terminal's characters come first; only they interrupt, end or stop the
// program, or end the input (konec_nebo_smaz), whatever the table says of
// the keys that give them by default.
Prikaz prikaz_klavesy(const Klavesa& klavesa, bool po_ctrl_x,
                      const ZnakyTerminalu& znaky = {});

// Every binding, `*pocet` of them.
const Vazba* vazby(std::size_t* pocet);

#endif  // POSTAVY_VAZBY_H_
