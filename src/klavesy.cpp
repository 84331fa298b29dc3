#include "klavesy.h"

#include "text.h"

namespace {

constexpr char32_t nahradni_znak = 0xFFFD;
constexpr std::string_view konec_vlozeni = "\x1b[201~";

// How many bytes a UTF-8 sequence that begins with `bajt` has; 1 for a
// byte that begins none.
std::size_t delka_sekvence(unsigned char bajt) {
  if (bajt >= 0xC2 && bajt <= 0xDF) return 2;
  if (bajt >= 0xE0 && bajt <= 0xEF) return 3;
  if (bajt >= 0xF0 && bajt <= 0xF4) return 4;
  return 1;
}

Klavesa znak(char32_t kod, bool vlozeno) {
  return {Klavesa::Druh::znak, kod, vlozeno};
}

}  // namespace

bool Klavesnice::ceka_na_sekvenci() const {
  return (stav_ != Stav::text && stav_ != Stav::meta &&
          stav_ != Stav::alt_utf8) ||
         konec_vlozeni_ > 0;
}

void Klavesnice::vyprselo(std::vector<Klavesa>* klavesy) {
  if (konec_vlozeni_ > 0) {
    const std::size_t prislo = konec_vlozeni_;
    konec_vlozeni_ = 0;
    vlozeny_zacatek_konce(prislo, klavesy);
  }
  if (stav_ == Stav::esc) {
    klavesy->push_back({Klavesa::Druh::escape, 0, false});
    stav_ = Stav::meta;
  } else if (stav_ == Stav::esc_esc) {
    klavesy->push_back({Klavesa::Druh::alt, 0x1B, false});
    stav_ = Stav::text;
  } else if (stav_ != Stav::alt_utf8 && stav_ != Stav::meta) {
    stav_ = Stav::text;
  }
  // A paste whose end marker never came ends when the input pauses, so that
  // keys are keys again.
  vlozeni_ = false;
}

void Klavesnice::zapomen_escape() {
  if (stav_ == Stav::meta) stav_ = Stav::text;
}

void Klavesnice::vezmi(unsigned char bajt, std::vector<Klavesa>* klavesy) {
  if (po_cr_) {
    po_cr_ = false;
    if (bajt == '\n') return;
  }
  if (vlozeni_) {
    bajt_vlozeni(bajt, klavesy);
  } else {
    bajt_klavesy(bajt, klavesy);
  }
}

// Bytes of a character beyond ASCII are gathered until it is whole; whether
// `bajt` was one of them.
bool Klavesnice::sbirej_utf8(unsigned char bajt,
                             std::vector<Klavesa>* klavesy) {
  if (!utf8_.empty()) {
    if ((bajt & 0xC0) == 0x80) {
      utf8_ += static_cast<char>(bajt);
      if (utf8_.size() == delka_utf8_) dokonci_utf8(klavesy);
      return true;
    }
    dokonci_utf8(klavesy);
  }
  if (bajt < 0x80) return false;
  delka_utf8_ = delka_sekvence(bajt);
  utf8_ = static_cast<char>(bajt);
  if (delka_utf8_ == 1) dokonci_utf8(klavesy);
  return true;
}

// Ill-formed UTF-8 and controls, as in any answer, become U+FFFD.
void Klavesnice::dokonci_utf8(std::vector<Klavesa>* klavesy) {
  if (utf8_.empty()) return;
  oprav_text(utf8_);
  for (char32_t kod : dekoduj_utf8(utf8_))
    klavesy->push_back(znak(kod, vlozeni_));
  utf8_.clear();
}

// What came of an end marker that was not one, after all: text.
void Klavesnice::vlozeny_zacatek_konce(std::size_t prislo,
                                       std::vector<Klavesa>* klavesy) {
  klavesy->push_back(znak(nahradni_znak, true));
  for (std::size_t i = 1; i < prislo; ++i)
    klavesy->push_back(
        znak(static_cast<unsigned char>(konec_vlozeni[i]), true));
}

void Klavesnice::bajt_vlozeni(unsigned char bajt,
                              std::vector<Klavesa>* klavesy) {
  if (konec_vlozeni_ > 0) {
    if (bajt == static_cast<unsigned char>(konec_vlozeni[konec_vlozeni_])) {
      if (++konec_vlozeni_ == konec_vlozeni.size()) {
        konec_vlozeni_ = 0;
        vlozeni_ = false;
      }
      return;
    }
    const std::size_t prislo = konec_vlozeni_;
    konec_vlozeni_ = 0;
    vlozeny_zacatek_konce(prislo, klavesy);
  }
  if (sbirej_utf8(bajt, klavesy)) return;
  if (bajt == 0x1B) {
    konec_vlozeni_ = 1;
    return;
  }
  if (bajt == '\r' || bajt == '\n') {
    po_cr_ = bajt == '\r';
    klavesy->push_back({Klavesa::Druh::enter, bajt, true});
    return;
  }
  const bool text = bajt == '\t' || (bajt >= 0x20 && bajt < 0x7F);
  klavesy->push_back(znak(text ? bajt : nahradni_znak, true));
}

void Klavesnice::bajt_klavesy(unsigned char bajt,
                              std::vector<Klavesa>* klavesy) {
  switch (stav_) {
    case Stav::esc:
    case Stav::meta:
      stav_ = Stav::text;
      po_escape(bajt, klavesy);
      return;
    case Stav::esc_esc:
      // rxvt puts an Escape before a key's sequence for Alt with it;
      // anything else makes the second Escape Alt with Escape.
      stav_ = Stav::text;
      if (bajt == '[' || bajt == 'O') {
        po_escape(bajt, klavesy);
        s_altem_ = true;
        return;
      }
      klavesy->push_back({Klavesa::Druh::alt, 0x1B, false});
      break;
    case Stav::csi:
      // '$' ends rxvt's sequences for Shift with a key; no key sends it as
      // the intermediate byte it is elsewhere.
      if ((bajt >= 0x40 && bajt <= 0x7E) || bajt == '$') {
        stav_ = Stav::text;
        sekvence(static_cast<char>(bajt), false, klavesy);
        return;
      }
      if (bajt >= 0x20 && bajt <= 0x3F) {
        // Parameters past any key's length are of no key; kept short.
        if (parametry_.size() < 16) parametry_ += static_cast<char>(bajt);
        return;
      }
      stav_ = Stav::text;  // not a sequence after all
      break;
    case Stav::ss3:
      stav_ = Stav::text;
      if (bajt >= 0x40 && bajt <= 0x7E) {
        sekvence(static_cast<char>(bajt), true, klavesy);
        return;
      }
      break;
    case Stav::alt_utf8:
      if ((bajt & 0xC0) == 0x80) {
        if (--delka_utf8_ <= 1) stav_ = Stav::text;
        return;
      }
      stav_ = Stav::text;
      break;
    case Stav::text:
      break;
  }
  if (sbirej_utf8(bajt, klavesy)) return;
  sama(bajt, klavesy);
}

// The byte after an Escape: the start of a key's sequence, or Alt with a
// key. Alt with a letter beyond ASCII is skipped whole; Escape before a
// control key is that key.
void Klavesnice::po_escape(unsigned char bajt, std::vector<Klavesa>* klavesy) {
  if (bajt == '[' || bajt == 'O') {
    stav_ = bajt == '[' ? Stav::csi : Stav::ss3;
    parametry_.clear();
    s_altem_ = false;
    return;
  }
  if (bajt == 0x1B) {
    stav_ = Stav::esc_esc;
    return;
  }
  // Escape and ^H is Alt+Backspace, as Escape and DEL is.
  if (bajt < 0x20 && bajt != 0x08) {
    sama(bajt, klavesy);
    return;
  }
  if (bajt >= 0x80) {
    delka_utf8_ = delka_sekvence(bajt);
    if (delka_utf8_ > 1) stav_ = Stav::alt_utf8;
    return;
  }
  klavesy->push_back({Klavesa::Druh::alt, bajt, false});
}

// A byte that is a key by itself.
void Klavesnice::sama(unsigned char bajt, std::vector<Klavesa>* klavesy) {
  if (bajt == 0x1B) {
    stav_ = Stav::esc;
    return;
  }
  if (bajt == '\r' || bajt == '\n') {
    po_cr_ = bajt == '\r';
    klavesy->push_back({Klavesa::Druh::enter, bajt, false});
    return;
  }
  if (bajt >= 0x20 && bajt < 0x7F) {
    klavesy->push_back(znak(bajt, false));
    return;
  }
  klavesy->push_back({Klavesa::Druh::ridici, bajt, false});
}

// Which key a sequence is, or the start of a paste, by its final byte and, for
// those ending in "~", its first parameter, as xterm and the VT220 send them;
// the second parameter tells the modifiers held, less one, Alt as 2 and Ctrl
// as 4. rxvt ends those of "~" in "^" for Ctrl and "$" for Shift, and sends
// the arrows with Ctrl as SS3 and a small letter, with Shift as CSI and one.
void Klavesnice::sekvence(char konec, bool ss3, std::vector<Klavesa>* klavesy) {
  const std::size_t strednik = parametry_.find(';');
  const std::string_view prvni =
      std::string_view(parametry_).substr(0, strednik);
  using Druh = Klavesa::Druh;
  Druh druh = Druh::jina_sekvence;
  bool s_ctrl = false;
  if (konec >= 'a' && konec <= 'd') {
    s_ctrl = ss3;
    konec = static_cast<char>(konec - 'a' + 'A');
  } else if (konec == '^' || konec == '$') {
    s_ctrl = konec == '^';
    konec = '~';
  }
  switch (konec) {
    case 'A':
      druh = Druh::nahoru;
      break;
    case 'B':
      druh = Druh::dolu;
      break;
    case 'C':
      druh = Druh::vpravo;
      break;
    case 'D':
      druh = Druh::vlevo;
      break;
    case 'H':
      druh = Druh::home;
      break;
    case 'F':
      druh = Druh::end;
      break;
    case '~':
      if (prvni == "1" || prvni == "7") druh = Druh::home;
      if (prvni == "4" || prvni == "8") druh = Druh::end;
      if (prvni == "3") druh = Druh::delete_;
      if (parametry_ == "200") {
        druh = Druh::zacatek_vlozeni;
        vlozeni_ = true;
        konec_vlozeni_ = 0;
      }
      break;
    case 'u':
      if (parametry_ == "27") druh = Druh::escape_samotny;
      break;
    default:
      break;
  }
  Klavesa klavesa{druh, static_cast<unsigned char>(konec), false, s_ctrl,
                  s_altem_};
  if (strednik != std::string::npos) {
    const std::string_view druhy =
        std::string_view(parametry_).substr(strednik + 1);
    if (druhy.size() == 1 && druhy[0] >= '2' && druhy[0] <= '9') {
      const int modifikatory = druhy[0] - '1';
      klavesa.s_alt = klavesa.s_alt || (modifikatory & 2) != 0;
      klavesa.s_ctrl = klavesa.s_ctrl || (modifikatory & 4) != 0;
    }
  }
  klavesy->push_back(klavesa);
}
