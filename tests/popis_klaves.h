#ifndef POSTAVY_TESTS_POPIS_KLAVES_H_
#define POSTAVY_TESTS_POPIS_KLAVES_H_

#include <string>
#include <vector>

#include "klavesy.h"
#include "text.h"

// Appends to `*popis` the keys `klavesy`, one word each, a space between:
// a character as itself (with "v:" where pasted), Enter as "enter", a
// control as "^" and its letter, DEL as "DEL", Alt as "alt+", a sequence as
// "csi:" with its parameters and final byte, and an Escape alone as "esc".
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
      case Klavesa::Druh::sekvence:
        *popis += "csi:";
        popis->append(klavesa.parametry);
        *popis += static_cast<char>(klavesa.znak);
        break;
      case Klavesa::Druh::escape:
        *popis += "esc";
        break;
    }
  }
}

#endif  // POSTAVY_TESTS_POPIS_KLAVES_H_
