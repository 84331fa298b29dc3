#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sirka.h"
#include "text.h"

namespace {

constexpr char32_t nahradni_znak = 0xFFFD;

// The code points of well-formed UTF-8 `text`.
std::u32string dekoduj(std::string_view text) {
  std::u32string znaky;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t delka = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t kod = delka == 1 ? b : b & (0x7F >> delka);
    for (std::size_t j = 1; j < delka && i + j < text.size(); ++j)
      kod = kod << 6 | (static_cast<unsigned char>(text[i + j]) & 0x3F);
    znaky += kod;
    i += delka;
  }
  return znaky;
}

std::string zakoduj(std::u32string_view znaky) {
  std::string text;
  for (char32_t znak : znaky) pripoj_utf8(znak, &text);
  return text;
}

// Letters and digits; any character beyond ASCII counts as a letter.
bool ve_slove(char32_t znak) {
  return znak >= 0x80 || (znak >= '0' && znak <= '9') ||
         (znak >= 'a' && znak <= 'z') || (znak >= 'A' && znak <= 'Z');
}

// The longest common start of `a` and `b`, not ending inside a character.
std::size_t spolecny_zacatek(const std::string& a, const std::string& b) {
  std::size_t delka = 0;
  while (delka < a.size() && delka < b.size() && a[delka] == b[delka]) ++delka;
  while (delka > 0 && delka < a.size() &&
         (static_cast<unsigned char>(a[delka]) & 0xC0) == 0x80)
    --delka;
  return delka;
}

}  // namespace

Doplneni dopln(const std::string& zacatek, const Vypis& vypis,
               std::string_view oddelovace) {
  std::size_t lomitko = zacatek.find_last_of(oddelovace);
  const std::string slozka =
      lomitko == std::string::npos ? "" : zacatek.substr(0, lomitko + 1);
  const std::string kus = zacatek.substr(slozka.size());
  const std::string_view pripona = ".txt";
  Doplneni doplneni;
  for (Polozka& polozka : vypis(slozka)) {
    std::string& jmeno = polozka.jmeno;
    if (jmeno == "." || jmeno == "..") continue;
    // Hidden names only when asked for.
    if (jmeno[0] == '.' && (kus.empty() || kus[0] != '.')) continue;
    if (polozka.slozka) {
      jmeno += oddelovace.front();
    } else if (jmeno.size() > pripona.size() &&
               std::string_view(jmeno).substr(jmeno.size() - 4) == pripona) {
      jmeno.resize(jmeno.size() - pripona.size());
    } else {
      continue;
    }
    if (jmeno.compare(0, kus.size(), kus) != 0) continue;
    // A name from the disk may hold anything; an answer holds no control.
    const std::string puvodni = jmeno;
    oprav_text(jmeno);
    if (jmeno != puvodni || jmeno.find('\t') != std::string::npos) continue;
    doplneni.moznosti.push_back(std::move(jmeno));
  }
  std::sort(doplneni.moznosti.begin(), doplneni.moznosti.end());
  if (doplneni.moznosti.empty()) return doplneni;
  std::size_t spolecne = doplneni.moznosti.front().size();
  for (const std::string& moznost : doplneni.moznosti)
    spolecne = std::min(spolecne,
                        spolecny_zacatek(doplneni.moznosti.front(), moznost));
  if (spolecne > kus.size())
    doplneni.pridat =
        doplneni.moznosti.front().substr(kus.size(), spolecne - kus.size());
  return doplneni;
}

void Editor::zacni(std::string_view vyzva, Historie* historie, Vypis vypis,
                   int sirka, std::string* vystup) {
  vyzva_ = dekoduj(vyzva);
  radek_.clear();
  kurzor_ = 0;
  posun_ = 0;
  historie_ = historie;
  v_historii_ = historie != nullptr ? historie->size() : 0;
  rozepsany_.clear();
  vypis_ = std::move(vypis);
  tab_znovu_ = false;
  sirka_ = sirka > 0 ? static_cast<std::size_t>(sirka) : 80;
  vykresli(vystup);
}

std::string Editor::odpoved() const { return zakoduj(radek_); }

std::size_t Editor::kurzor() const {
  return zakoduj(std::u32string_view(radek_).substr(0, kurzor_)).size();
}

void Editor::vyprselo() {
  if (stav_ == Stav::esc) stav_ = Stav::text;
}

void Editor::dokresli(std::string* vystup) {
  if (zmeneno_) vykresli(vystup);
}

void Editor::zmen_sirku(int sirka, std::string* vystup) {
  sirka_ = sirka > 0 ? static_cast<std::size_t>(sirka) : 80;
  vykresli(vystup);
}

void Editor::prekresli(std::string* vystup) {
  posun_ = 0;
  vykresli(vystup);
}

void Editor::vloz(char32_t znak) {
  radek_.insert(kurzor_, 1, znak);
  ++kurzor_;
}

// Text that arrived as bytes: ill-formed UTF-8 and controls, as in any
// answer, become U+FFFD; a tab is never typed into an answer here.
void Editor::vloz_utf8(const std::string& text) {
  std::string opraveny = text;
  oprav_text(opraveny);
  for (char32_t znak : dekoduj(opraveny))
    vloz(znak == '\t' ? nahradni_znak : znak);
}

void Editor::dokonci_utf8() {
  if (utf8_.empty()) return;
  vloz_utf8(utf8_);
  utf8_.clear();
}

std::size_t Editor::vlevo(std::size_t od) const {
  if (od == 0) return 0;
  --od;
  // A letter and the marks that combine with it are one step.
  while (od > 0 && sirka_znaku(radek_[od]) == 0) --od;
  return od;
}

std::size_t Editor::vpravo(std::size_t od) const {
  if (od == radek_.size()) return od;
  ++od;
  while (od < radek_.size() && sirka_znaku(radek_[od]) == 0) ++od;
  return od;
}

std::size_t Editor::slovo_vlevo() const {
  std::size_t i = kurzor_;
  while (i > 0 && !ve_slove(radek_[i - 1])) i = vlevo(i);
  while (i > 0 && ve_slove(radek_[i - 1])) i = vlevo(i);
  return i;
}

std::size_t Editor::slovo_vpravo() const {
  std::size_t i = kurzor_;
  while (i < radek_.size() && !ve_slove(radek_[i])) i = vpravo(i);
  while (i < radek_.size() && ve_slove(radek_[i])) i = vpravo(i);
  return i;
}

void Editor::listuj(int smer) {
  if (historie_ == nullptr) return;
  if (smer < 0) {
    if (v_historii_ == 0) return;
    if (v_historii_ == historie_->size()) rozepsany_ = radek_;
    --v_historii_;
  } else {
    if (v_historii_ == historie_->size()) return;
    ++v_historii_;
  }
  radek_ = v_historii_ == historie_->size()
               ? rozepsany_
               : dekoduj((*historie_)[v_historii_]);
  kurzor_ = radek_.size();
}

Editor::Udalost Editor::potvrd(std::string* vystup) {
  std::string odpoved = zakoduj(radek_);
  if (historie_ != nullptr && !odpoved.empty() &&
      (historie_->empty() || historie_->back() != odpoved))
    historie_->push_back(odpoved);
  // The row shows the prompt and the whole answer, as the terminal wraps it.
  *vystup += '\r';
  *vystup += zakoduj(vyzva_);
  *vystup += odpoved;
  *vystup += "\x1b[K\r\n";
  zmeneno_ = false;
  return Udalost::odpoved;
}

void Editor::doplnuj(std::string* vystup) {
  if (!vypis_) return;
  const std::string zacatek =
      zakoduj(std::u32string_view(radek_).substr(0, kurzor_));
  Doplneni doplneni = dopln(zacatek, vypis_);
  if (!doplneni.pridat.empty()) {
    for (char32_t znak : dekoduj(doplneni.pridat)) vloz(znak);
    // Should more than one still fit, the next Tab lists them.
    tab_znovu_ = doplneni.moznosti.size() > 1;
    return;
  }
  if (doplneni.moznosti.size() < 2) return;
  if (!tab_znovu_) {
    tab_znovu_ = true;
    return;
  }
  // The second Tab lists them below the line, then the prompt comes again.
  *vystup += "\r\n";
  for (std::size_t i = 0; i < doplneni.moznosti.size(); ++i) {
    if (i > 0) *vystup += "  ";
    *vystup += doplneni.moznosti[i];
  }
  *vystup += "\r\n";
  posun_ = 0;
}

Editor::Udalost Editor::sekvence(char konec) {
  const std::string& p = parametry_;
  // Ctrl (5) or Alt (3) with an arrow moves by words.
  const bool po_slovech = p == "1;5" || p == "1;3";
  switch (konec) {
    case 'A':
      listuj(-1);
      break;
    case 'B':
      listuj(1);
      break;
    case 'C':
      kurzor_ = po_slovech ? slovo_vpravo() : vpravo(kurzor_);
      break;
    case 'D':
      kurzor_ = po_slovech ? slovo_vlevo() : vlevo(kurzor_);
      break;
    case 'H':
      kurzor_ = 0;
      break;
    case 'F':
      kurzor_ = radek_.size();
      break;
    case '~':
      if (p == "1" || p == "7") kurzor_ = 0;
      if (p == "4" || p == "8") kurzor_ = radek_.size();
      if (p == "3") radek_.erase(kurzor_, vpravo(kurzor_) - kurzor_);
      if (p == "200") vlozeni_ = true;
      if (p == "201") vlozeni_ = false;
      break;
    default:
      return Udalost::nic;  // a key the editor does not know
  }
  zmeneno_ = true;
  return Udalost::nic;
}

Editor::Udalost Editor::vezmi(char znak, std::string* vystup) {
  auto bajt = static_cast<unsigned char>(znak);
  if (po_cr_) {
    po_cr_ = false;
    if (bajt == '\n') return Udalost::nic;
  }
  switch (stav_) {
    case Stav::esc:
      stav_ = Stav::text;
      if (bajt == '[') {
        stav_ = Stav::csi;
        parametry_.clear();
        return Udalost::nic;
      }
      if (bajt == 'O') {
        stav_ = Stav::ss3;
        parametry_.clear();
        return Udalost::nic;
      }
      if (bajt == 'b' || bajt == 'B') {
        kurzor_ = slovo_vlevo();
      } else if (bajt == 'f' || bajt == 'F') {
        kurzor_ = slovo_vpravo();
      } else if (bajt == 0x1B) {
        stav_ = Stav::esc;  // the first Escape was a key of its own
        return Udalost::nic;
      } else {
        return Udalost::nic;  // Alt with a key the editor does not know
      }
      zmeneno_ = true;
      return Udalost::nic;
    case Stav::csi:
      if (bajt >= 0x40 && bajt <= 0x7E) {
        stav_ = Stav::text;
        return sekvence(static_cast<char>(bajt));
      }
      if (bajt >= 0x20 && bajt <= 0x3F) {
        // Parameters past any key's length are of no key; kept short.
        if (parametry_.size() < 16) parametry_ += static_cast<char>(bajt);
        return Udalost::nic;
      }
      stav_ = Stav::text;  // not a sequence after all
      break;
    case Stav::ss3:
      stav_ = Stav::text;
      if (bajt >= 0x40 && bajt <= 0x7E)
        return sekvence(static_cast<char>(bajt));
      break;
    case Stav::text:
      break;
  }
  if (!utf8_.empty()) {
    if ((bajt & 0xC0) == 0x80) {
      utf8_ += static_cast<char>(bajt);
      if (utf8_.size() == delka_utf8_) {
        dokonci_utf8();
        zmeneno_ = true;
      }
      return Udalost::nic;
    }
    dokonci_utf8();
    zmeneno_ = true;
  }
  if (bajt >= 0x80) {
    delka_utf8_ = bajt >= 0xC2 && bajt <= 0xDF   ? 2
                  : bajt >= 0xE0 && bajt <= 0xEF ? 3
                  : bajt >= 0xF0 && bajt <= 0xF4 ? 4
                                                 : 1;
    utf8_ = static_cast<char>(bajt);
    if (delka_utf8_ == 1) {
      dokonci_utf8();
      zmeneno_ = true;
    }
    return Udalost::nic;
  }
  return klavesa(bajt, vystup);
}

Editor::Udalost Editor::klavesa(unsigned char bajt, std::string* vystup) {
  if (bajt == 0x1B) {
    stav_ = Stav::esc;
    return Udalost::nic;
  }
  if (bajt == '\r' || bajt == '\n') {
    po_cr_ = bajt == '\r';
    return potvrd(vystup);
  }
  if (bajt >= 0x20 && bajt < 0x7F) {
    tab_znovu_ = false;
    vloz(bajt);
    zmeneno_ = true;
    return Udalost::nic;
  }
  // Pasted text is text: its controls are no keys.
  if (vlozeni_) return Udalost::nic;
  if (bajt != '\t') tab_znovu_ = false;
  switch (bajt) {
    case 0x01:  // Ctrl+A
      kurzor_ = 0;
      break;
    case 0x02:  // Ctrl+B
      kurzor_ = vlevo(kurzor_);
      break;
    case 0x03:  // Ctrl+C
      return Udalost::preruseni;
    case 0x04:  // Ctrl+D
      if (radek_.empty()) return Udalost::konec_vstupu;
      radek_.erase(kurzor_, vpravo(kurzor_) - kurzor_);
      break;
    case 0x05:  // Ctrl+E
      kurzor_ = radek_.size();
      break;
    case 0x06:  // Ctrl+F
      kurzor_ = vpravo(kurzor_);
      break;
    case 0x08:  // Backspace as ^H
    case 0x7F: {
      std::size_t od = vlevo(kurzor_);
      radek_.erase(od, kurzor_ - od);
      kurzor_ = od;
      break;
    }
    case '\t':
      doplnuj(vystup);
      break;
    case 0x0B:  // Ctrl+K
      radek_.erase(kurzor_);
      break;
    case 0x0C:  // Ctrl+L
      *vystup += "\x1b[H\x1b[2J";
      posun_ = 0;
      break;
    case 0x15:  // Ctrl+U
      radek_.erase(0, kurzor_);
      kurzor_ = 0;
      break;
    case 0x17: {  // Ctrl+W: back over spaces, then over what is not a space
      std::size_t od = kurzor_;
      while (od > 0 && radek_[od - 1] == ' ') od = vlevo(od);
      while (od > 0 && radek_[od - 1] != ' ') od = vlevo(od);
      radek_.erase(od, kurzor_ - od);
      kurzor_ = od;
      break;
    }
    case 0x1A:  // Ctrl+Z
      return Udalost::pozastaveni;
    case 0x1C:  // Ctrl+Backslash
      return Udalost::ukonceni;
    default:
      return Udalost::nic;  // no other control goes into an answer
  }
  zmeneno_ = true;
  return Udalost::nic;
}

void Editor::vykresli(std::string* vystup) {
  zmeneno_ = false;
  const std::size_t okno = sirka_ > 1 ? sirka_ - 1 : 1;
  std::size_t sloupec_kurzoru = 0;
  for (char32_t znak : vyzva_)
    sloupec_kurzoru += static_cast<std::size_t>(sirka_znaku(znak));
  std::size_t celkem = sloupec_kurzoru;
  for (std::size_t i = 0; i < radek_.size(); ++i) {
    auto sirka = static_cast<std::size_t>(sirka_znaku(radek_[i]));
    if (i < kurzor_) sloupec_kurzoru += sirka;
    celkem += sirka;
  }
  // The window follows the cursor; a row that fits shows from its start.
  if (celkem < okno) {
    posun_ = 0;
  } else if (sloupec_kurzoru < posun_) {
    // Back to the start of the row, with the prompt, where that shows it.
    posun_ = sloupec_kurzoru < okno ? 0 : sloupec_kurzoru;
  } else if (sloupec_kurzoru >= posun_ + okno) {
    posun_ = sloupec_kurzoru - okno + 1;
  }
  *vystup += '\r';
  std::size_t sloupec = 0;
  bool viditelny = false;  // whether the last character was drawn
  auto kresli = [&](char32_t znak) {
    auto sirka = static_cast<std::size_t>(sirka_znaku(znak));
    if (sirka == 0) {
      if (viditelny) pripoj_utf8(znak, vystup);
      return;
    }
    viditelny = false;
    std::size_t od = sloupec;
    sloupec += sirka;
    if (sloupec <= posun_ || sloupec > posun_ + okno) return;
    if (od < posun_) {
      *vystup += ' ';  // the right half of a wide character cut at the edge
      return;
    }
    pripoj_utf8(znak, vystup);
    viditelny = true;
  };
  for (char32_t znak : vyzva_) kresli(znak);
  for (char32_t znak : radek_) kresli(znak);
  *vystup += "\x1b[K\r";
  if (sloupec_kurzoru > posun_)
    *vystup += "\x1b[" + std::to_string(sloupec_kurzoru - posun_) + "C";
}
