#ifndef POSTAVY_TESTS_POPIS_KLAVES_H_
#define POSTAVY_TESTS_POPIS_KLAVES_H_

#include <string>
#include <vector>

#include "klavesy.h"
#include "text.h"

inline const char* jmeno_klavesy(Klavesa::Druh druh) {
  switch (druh) {
    case Klavesa::Druh::nahoru:
      return "nahoru";
    case Klavesa::Druh::dolu:
      return "dolu";
    case Klavesa::Druh::vlevo:
      return "vlevo";
    case Klavesa::Druh::vpravo:
      return "vpravo";
    case Klavesa::Druh::home:
      return "home";
    case Klavesa::Druh::end:
      return "end";
    case Klavesa::Druh::delete_:
      return "delete";
    default:
      return "?";
  }
}

// Appends to `*popis` the keys `klavesy`, one word each, a space between:
// a character as itself (with "v:" where pasted), Enter as "enter", a
// control as "^" and its letter, DEL as "DEL", Alt as "alt+", a key of a
// sequence by its name after "ctrl+" or "alt+" as held, a sequence of no
// key as "sekvence:" and its final byte, an Escape nothing followed in time
// as "esc", the Escape key of its own as "klavesa-esc", and the start of a
// paste as "vlozeni".
inline void pripis_klavesy(const std::vector<Klavesa>& klavesy,
                           std::string* popis) {
  for (const Klavesa& klavesa : klavesy) {
    if (!popis->empty()) *popis += ' ';
    switch (klavesa.druh) {
      case Klavesa::Druh::znak:
        if (klavesa.vlozeno) *popis += "v:";
        pripoj_utf8(klavesa.znak, popis);
        break;
      case Klavesa::Druh::enter:
        *popis += klavesa.vlozeno ? "v:enter" : "enter";
        break;
      case Klavesa::Druh::ridici:
        *popis +=
            klavesa.znak == 0x7F
                ? std::string("DEL")
                : "^" + std::string(1, static_cast<char>(klavesa.znak + '@'));
        break;
      case Klavesa::Druh::alt:
        *popis += "alt+";
        pripoj_utf8(klavesa.znak, popis);
        break;
      case Klavesa::Druh::jina_sekvence:
        *popis += "sekvence:";
        *popis += static_cast<char>(klavesa.znak);
        break;
      case Klavesa::Druh::escape:
        *popis += "esc";
        break;
      case Klavesa::Druh::escape_samotny:
        *popis += "klavesa-esc";
        break;
      case Klavesa::Druh::zacatek_vlozeni:
        *popis += "vlozeni";
        break;
      default:
        if (klavesa.s_ctrl) *popis += "ctrl+";
        if (klavesa.s_alt) *popis += "alt+";
        *popis += jmeno_klavesy(klavesa.druh);
        break;
    }
  }
}

#endif  // POSTAVY_TESTS_POPIS_KLAVES_H_
