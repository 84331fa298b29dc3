#include "zaznam_klavesy.h"

#include "text.h"

namespace {

constexpr char32_t nahradni_znak = 0xFFFD;

bool je_vysoka(char16_t jednotka) {
  return jednotka >= 0xD800 && jednotka < 0xDC00;
}
bool je_nizka(char16_t jednotka) {
  return jednotka >= 0xDC00 && jednotka < 0xE000;
}

// The sequence an xterm sends for a key that has no character, with the
// modifier parameter it adds for Ctrl (5) or Alt (3); "" for any other key.
std::string sekvence(std::uint16_t klavesa, bool ctrl, bool alt) {
  const char* modifikator = ctrl ? "1;5" : alt ? "1;3" : "";
  auto csi = [&](char konec) {
    return std::string("\x1b[") + modifikator + konec;
  };
  auto s_vlnkou = [&](char cislo) {
    std::string vysledek = "\x1b[";
    vysledek += cislo;
    if (ctrl || alt) vysledek += ctrl ? ";5" : ";3";
    return vysledek + "~";
  };
  switch (klavesa) {
    case virtualni::nahoru:
      return csi('A');
    case virtualni::dolu:
      return csi('B');
    case virtualni::vpravo:
      return csi('C');
    case virtualni::vlevo:
      return csi('D');
    case virtualni::home:
      return csi('H');
    case virtualni::end:
      return csi('F');
    case virtualni::insert:
      return s_vlnkou('2');
    case virtualni::del:
      return s_vlnkou('3');
    case virtualni::page_up:
      return s_vlnkou('5');
    case virtualni::page_down:
      return s_vlnkou('6');
    default:
      return "";
  }
}

}  // namespace

void PrevodKlaves::vezmi(const ZaznamKlavesy& zaznam, std::string* bajty) {
  const bool alt =
      (zaznam.ovladace & (ovladac::levy_alt | ovladac::pravy_alt)) != 0;
  const bool ctrl =
      (zaznam.ovladace & (ovladac::levy_ctrl | ovladac::pravy_ctrl)) != 0;
  // Released keys are nothing, but Alt released with a character: the one
  // its numeric keypad code made.
  if (!zaznam.stisknuto && !(zaznam.klavesa == virtualni::alt && zaznam.znak))
    return;
  const unsigned opakovani = zaznam.opakovani > 0 ? zaznam.opakovani : 1;
  if (zaznam.znak == 0) {
    const std::string klavesa = sekvence(zaznam.klavesa, ctrl, alt);
    for (unsigned i = 0; i < opakovani; ++i) *bajty += klavesa;
    return;
  }
  // AltGr is left Ctrl with right Alt, and with it a character is the
  // character: Czech keyboards need it for \ @ { } [ ]. So is Ctrl with Alt
  // and a character that is no control.
  const bool altgr = ctrl && alt && zaznam.znak >= 0x20;
  const bool s_altem = alt && !altgr && zaznam.stisknuto;
  const char16_t jednotka = zaznam.znak;
  if (je_vysoka(jednotka)) {
    if (vysoka_polovina_ != 0) znak(nahradni_znak, false, false, bajty);
    vysoka_polovina_ = jednotka;
    return;
  }
  char32_t kod = jednotka;
  if (je_nizka(jednotka)) {
    kod = vysoka_polovina_ != 0
              ? 0x10000 + ((vysoka_polovina_ - 0xD800) << 10) +
                    (jednotka - 0xDC00)
              : nahradni_znak;
    vysoka_polovina_ = 0;
  } else if (vysoka_polovina_ != 0) {
    vysoka_polovina_ = 0;
    znak(nahradni_znak, false, false, bajty);
  }
  for (unsigned i = 0; i < opakovani; ++i) {
    if (zaznam.klavesa == virtualni::escape && kod == 0x1B) {
      *bajty += "\x1b[27u";
    } else {
      const bool backspace = zaznam.klavesa == virtualni::backspace;
      znak(kod, s_altem, backspace && ctrl && !alt, bajty);
    }
  }
}

// Backspace is DEL, as an xterm sends it; Alt puts an Escape before the key,
// and so does Ctrl with Backspace.
void PrevodKlaves::znak(char32_t kod, bool s_altem, bool s_ctrl,
                        std::string* bajty) {
  if (s_altem || s_ctrl) *bajty += '\x1b';
  if (kod == 0x08) kod = 0x7F;
  pripoj_utf8(kod, bajty);
}
