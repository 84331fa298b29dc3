#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sirka.h"
#include "slovo.h"
#include "text.h"

namespace {

constexpr char32_t nahradni_znak = 0xFFFD;
constexpr std::string_view konec_vlozeni = "\x1b[201~";
constexpr std::string_view smaz_obrazovku = "\x1b[H\x1b[2J";

// How many bytes a UTF-8 sequence that begins with `bajt` has; 1 for a
// byte that begins none.
std::size_t delka_sekvence(unsigned char bajt) {
  if (bajt >= 0xC2 && bajt <= 0xDF) return 2;
  if (bajt >= 0xE0 && bajt <= 0xEF) return 3;
  if (bajt >= 0xF0 && bajt <= 0xF4) return 4;
  return 1;
}

// `text` in at most `sloupcu` columns: cut short with "…" where it is wider.
std::u32string zkrat(std::u32string text, std::size_t sloupcu) {
  if (sirka_textu(text) <= sloupcu) return text;
  std::u32string kratsi;
  std::size_t sirka = 0;
  for (char32_t znak : text) {
    auto sirka_znaku = static_cast<std::size_t>(sirka_v_radku(znak));
    if (sirka + sirka_znaku + 1 > sloupcu) break;
    kratsi += znak;
    sirka += sirka_znaku;
  }
  if (sloupcu > 0) kratsi += U'\u2026';
  return kratsi;
}

// The names laid out in columns down the rows, as ls does, in rows of at
// most `sloupcu` columns; each row ends with CR LF.
std::vector<std::string> do_sloupcu(const std::vector<std::string>& jmena,
                                    std::size_t sloupcu) {
  std::vector<std::u32string> texty;
  std::size_t nejsirsi = 0;
  for (const std::string& jmeno : jmena) {
    texty.push_back(zkrat(dekoduj_utf8(jmeno), sloupcu));
    nejsirsi = std::max(nejsirsi, sirka_textu(texty.back()));
  }
  const std::size_t sirka_sloupce = nejsirsi + 2;
  const std::size_t pocet_sloupcu =
      std::max<std::size_t>(1, (sloupcu + 2) / sirka_sloupce);
  const std::size_t pocet_radku =
      (texty.size() + pocet_sloupcu - 1) / pocet_sloupcu;
  std::vector<std::string> radky(pocet_radku);
  for (std::size_t radek = 0; radek < pocet_radku; ++radek) {
    for (std::size_t i = radek; i < texty.size(); i += pocet_radku) {
      radky[radek] += zakoduj_utf8(texty[i]);
      if (i + pocet_radku < texty.size())
        radky[radek].append(sirka_sloupce - sirka_textu(texty[i]), ' ');
    }
    radky[radek] += "\r\n";
  }
  return radky;
}

}  // namespace

void Editor::zacni(std::string_view vyzva, Historie* historie, Vypis vypis,
                   Okno okno, std::string* vystup) {
  vyzva_ = dekoduj_utf8(vyzva);
  sirka_vyzvy_ = sirka_textu(vyzva_);
  radek_.nastav({});
  posun_ = 0;
  historie_ = historie;
  v_historii_ = historie != nullptr ? historie->size() : 0;
  upravy_.clear();
  vypis_ = std::move(vypis);
  doplnovani_.zapomen();
  k_vypsani_.clear();
  sbira_vyjate_ = false;
  okno_ = okno;
  obraz_.zneplatni();
  vykresli(vystup);
}

std::string Editor::odpoved() const { return zakoduj_utf8(radek_.text()); }

std::size_t Editor::kurzor() const {
  return zakoduj_utf8(radek_.text_pred()).size();
}

// The rest of a character is waited for as long as it takes: on a slow
// line its bytes may come far apart.
bool Editor::ceka_na_sekvenci() const {
  return (stav_ != Stav::text && stav_ != Stav::alt_utf8) || konec_vlozeni_ > 0;
}

void Editor::vyprselo() {
  if (konec_vlozeni_ > 0) {
    // Not the end of the paste after all: what came is text.
    radek_.vloz(nahradni_znak, true);
    for (std::size_t i = 1; i < konec_vlozeni_; ++i)
      radek_.vloz(static_cast<unsigned char>(konec_vlozeni[i]), true);
    konec_vlozeni_ = 0;
    zmeneno_ = true;
  }
  if (stav_ != Stav::alt_utf8) stav_ = Stav::text;
  // A paste whose end marker never came ends when the input pauses, so that
  // keys are keys again.
  vlozeni_ = false;
}

// The columns the row may use: all but the last, so that nothing depends on
// how a terminal wraps there.
std::size_t Editor::sloupcu() const {
  const std::size_t sirka =
      okno_.sirka > 0 ? static_cast<std::size_t>(okno_.sirka) : 80;
  return sirka > 1 ? sirka - 1 : 1;
}

void Editor::dokresli(std::string* vystup) {
  // While the listing's question waits, the row is its.
  if (zmeneno_ && k_vypsani_.empty()) vykresli(vystup);
}

void Editor::zmen_okno(Okno okno, std::string* vystup) {
  okno_ = okno;
  prekresli(vystup);
}

void Editor::prekresli(std::string* vystup) {
  obraz_.zneplatni();
  if (!k_vypsani_.empty()) {
    *vystup += "\r\x1b[K" + otazka_vypisu() +
               odpoved_na_vypis_.substr(0, mista_pro_odpoved());
    return;
  }
  vykresli(vystup);
}

// Text that arrived as bytes: ill-formed UTF-8 and controls, as in any
// answer, become U+FFFD.
void Editor::vloz_text(const std::string& utf8, bool vkladano) {
  std::string opraveny = utf8;
  oprav_text(opraveny);
  for (char32_t znak : dekoduj_utf8(opraveny)) radek_.vloz(znak, vkladano);
  zmeneno_ = true;
  doplnovani_.zapomen();
}

void Editor::dokonci_utf8() {
  if (utf8_.empty()) return;
  vloz_text(utf8_, vlozeni_);
  utf8_.clear();
}

std::size_t Editor::vlevo(std::size_t od) const {
  if (od == 0) return 0;
  --od;
  // A letter and the marks that combine with it are one step.
  while (od > 0 && sirka_v_radku(radek_[od]) == 0) --od;
  return od;
}

std::size_t Editor::vpravo(std::size_t od) const {
  if (od == radek_.delka()) return od;
  ++od;
  while (od < radek_.delka() && sirka_v_radku(radek_[od]) == 0) ++od;
  return od;
}

// Whether the step that begins at `i` is part of a word: a letter or a
// digit, or a mark that follows one.
bool Editor::ve_slove(std::size_t i) const {
  while (i > 0 && je_znacka(radek_[i])) --i;
  return je_pismeno_nebo_cislice(radek_[i]);
}

std::size_t Editor::slovo_vlevo() const {
  std::size_t i = radek_.kurzor();
  while (i > 0 && !ve_slove(vlevo(i))) i = vlevo(i);
  while (i > 0 && ve_slove(vlevo(i))) i = vlevo(i);
  return i;
}

std::size_t Editor::slovo_vpravo() const {
  std::size_t i = radek_.kurzor();
  while (i < radek_.delka() && !ve_slove(i)) i = vpravo(i);
  while (i < radek_.delka() && ve_slove(i)) i = vpravo(i);
  return i;
}

void Editor::smaz(std::size_t od, std::size_t po) {
  if (od < po) radek_.nahrad(od, po, {});
}

// Text removed by a key that Ctrl+Y can put back. Kills one right after
// another gather into one entry, as readline's do: what went after the
// cursor is added at the entry's end, what went before it at its start. A
// kill of nothing changes the entry, and goes on gathering.
void Editor::vyjmi(std::size_t od, std::size_t po) {
  const bool pred_kurzorem = po <= radek_.kurzor();
  vyjmuto_ = true;
  if (od == po) return;
  std::u32string vyjate = radek_.nahrad(od, po, {});
  if (!sbira_vyjate_) {
    smazano_ = std::move(vyjate);
  } else if (pred_kurzorem) {
    smazano_.insert(0, vyjate);
  } else {
    smazano_ += vyjate;
  }
}

// An edited recalled line is kept until the question is answered; the
// history itself changes only then.
void Editor::listuj(int smer) {
  if (historie_ == nullptr) return;
  const std::size_t konec = historie_->size();
  if (smer < 0 ? v_historii_ == 0 : v_historii_ == konec) return;
  upravy_[v_historii_] = radek_.text();
  v_historii_ = smer < 0 ? v_historii_ - 1 : v_historii_ + 1;
  auto upraveny = upravy_.find(v_historii_);
  if (upraveny != upravy_.end()) {
    radek_.nastav(upraveny->second);
  } else {
    radek_.nastav(dekoduj_utf8((*historie_)[v_historii_]));
  }
}

Editor::Udalost Editor::potvrd(std::string* vystup) {
  dokonci_utf8();
  std::string odpoved = zakoduj_utf8(radek_.text());
  if (historie_ != nullptr && !odpoved.empty() &&
      (historie_->empty() || historie_->back() != odpoved))
    historie_->push_back(odpoved);
  const std::size_t okno = sloupcu();
  if (sirka_vyzvy_ + radek_.sirka_pred() + radek_.sirka_za() < okno) {
    // The row shows it all already.
    dokresli(vystup);
    *vystup += "\r\n";
  } else {
    // The row shows the prompt and the whole answer, as the terminal wraps
    // it. What was below goes first: an erase written after text that
    // ended in the last column would take that column with it.
    *vystup += "\r\x1b[J";
    *vystup += zakoduj_utf8(vyzva_);
    for (char32_t znak : radek_.text())
      pripoj_utf8(znak == '\t' ? ' ' : znak, vystup);
    *vystup += "\r\n";
  }
  obraz_.zneplatni();
  zmeneno_ = false;
  return Udalost::odpoved;
}

void Editor::doplnuj(std::string* vystup) {
  if (!vypis_) return;
  std::size_t kurzor = radek_.kurzor();
  std::u32string zacatek = radek_.text_pred();
  // "~" at the start of the name stands for the home folder, and is put in
  // the line as what it stands for, so that the name saved is the one shown.
  if (!domov_.empty() && !potrebuje_opravu(domov_) && !zacatek.empty() &&
      zacatek[0] == '~' && (zacatek.size() == 1 || zacatek[1] == '/')) {
    std::string domov = domov_;
    while (!domov.empty() && domov.back() == '/') domov.pop_back();
    std::u32string nahrada = dekoduj_utf8(domov);
    if (zacatek.size() == 1) nahrada += '/';
    radek_.nahrad(0, 1, nahrada);
    kurzor += nahrada.size() - 1;
    radek_.presun(kurzor);
    zacatek = radek_.text_pred();
  }
  Doplnovani::Krok krok = doplnovani_.tab(zakoduj_utf8(zacatek), vypis_);
  if (!krok.pridat.empty())
    radek_.nahrad(kurzor, kurzor, dekoduj_utf8(krok.pridat));
  if (!krok.vypsat.empty()) vypis_moznosti(krok.vypsat, vystup);
}

// The second Tab lists the names below the row, which then comes again;
// where they would not fit the window, it asks first, as readline does.
void Editor::vypis_moznosti(const std::vector<std::string>& moznosti,
                            std::string* vystup) {
  const std::size_t okno = sloupcu();
  std::vector<std::string> radky = do_sloupcu(moznosti, okno);
  const std::size_t vyska = okno_.vyska > 0 ? okno_.vyska : 24;
  *vystup += "\r\n";
  obraz_.zneplatni();
  zmeneno_ = true;
  if (radky.size() + 1 > vyska) {
    k_vypsani_ = moznosti;
    odpoved_na_vypis_.clear();
    *vystup += otazka_vypisu();
    return;
  }
  for (const std::string& radek : radky) *vystup += radek;
}

// Room is left for its answer.
std::string Editor::otazka_vypisu() const {
  const std::string otazka = "Zobrazit všechny možnosti (" +
                             std::to_string(k_vypsani_.size()) + ")? (ano/ne) ";
  const std::size_t okno = sloupcu();
  return zakoduj_utf8(zkrat(dekoduj_utf8(otazka), okno > 3 ? okno - 3 : 0));
}

// The columns left for the answer on the question's row.
std::size_t Editor::mista_pro_odpoved() const {
  const std::size_t otazka = sirka_textu(dekoduj_utf8(otazka_vypisu()));
  return sloupcu() > otazka ? sloupcu() - otazka : 0;
}

// The answer to whether to list the names: "ano" and Enter lists them, any
// other answer or key does not; then the row comes again.
Editor::Udalost Editor::odpovez_na_vypis(unsigned char bajt,
                                         std::string* vystup) {
  if (bajt >= 0x80) return Udalost::nic;  // only ASCII answers it
  // In a window too narrow for them, the letters are taken unseen.
  const std::size_t mista = mista_pro_odpoved();
  if (bajt == 0x7F || bajt == 0x08) {
    if (!odpoved_na_vypis_.empty()) {
      if (odpoved_na_vypis_.size() <= mista) *vystup += "\b \b";
      odpoved_na_vypis_.pop_back();
    }
    return Udalost::nic;
  }
  if (bajt >= 0x20 && bajt < 0x7F) {
    if (odpoved_na_vypis_.size() < 3) {
      odpoved_na_vypis_ += static_cast<char>(bajt);
      if (odpoved_na_vypis_.size() <= mista) *vystup += static_cast<char>(bajt);
    }
    return Udalost::nic;
  }
  if (bajt == '\r') po_cr_ = true;
  *vystup += "\r\n";
  if ((bajt == '\r' || bajt == '\n') && odpoved_na_vypis_ == "ano") {
    const std::size_t okno = sloupcu();
    for (const std::string& radek : do_sloupcu(k_vypsani_, okno))
      *vystup += radek;
  }
  // An Escape begins a key, which then acts.
  if (bajt == 0x1B) stav_ = Stav::esc;
  k_vypsani_.clear();
  doplnovani_.zapomen();
  obraz_.zneplatni();
  zmeneno_ = true;
  return Udalost::nic;
}

Editor::Udalost Editor::sekvence(char konec) {
  const std::string& p = parametry_;
  // Ctrl (5) or Alt (3) with an arrow moves by words.
  const bool po_slovech = p == "1;5" || p == "1;3";
  const std::size_t kurzor = radek_.kurzor();
  switch (konec) {
    case 'A':
      listuj(-1);
      break;
    case 'B':
      listuj(1);
      break;
    case 'C':
      radek_.presun(po_slovech ? slovo_vpravo() : vpravo(kurzor));
      break;
    case 'D':
      radek_.presun(po_slovech ? slovo_vlevo() : vlevo(kurzor));
      break;
    case 'H':
      radek_.presun(0);
      break;
    case 'F':
      radek_.presun(radek_.delka());
      break;
    case '~':
      if (p == "1" || p == "7") radek_.presun(0);
      if (p == "4" || p == "8") radek_.presun(radek_.delka());
      if (p == "3") smaz(kurzor, vpravo(kurzor));
      if (p == "200") {
        vlozeni_ = true;
        konec_vlozeni_ = 0;
      }
      break;
    default:
      return Udalost::nic;  // a key the editor does not know
  }
  doplnovani_.zapomen();
  zmeneno_ = true;
  return Udalost::nic;
}

Editor::Udalost Editor::vezmi(char znak, std::string* vystup) {
  vyjmuto_ = false;
  const Udalost udalost = vezmi_bajt(static_cast<unsigned char>(znak), vystup);
  // Any key but a kill ends the gathering of kills; a byte within a key
  // does not.
  if (vyjmuto_) {
    sbira_vyjate_ = true;
  } else if (stav_ == Stav::text && utf8_.empty()) {
    sbira_vyjate_ = false;
  }
  return udalost;
}

Editor::Udalost Editor::vezmi_bajt(unsigned char bajt, std::string* vystup) {
  if (po_cr_) {
    po_cr_ = false;
    if (bajt == '\n') return Udalost::nic;
  }
  if (!k_vypsani_.empty()) return odpovez_na_vypis(bajt, vystup);
  if (vlozeni_) return bajt_vlozeni(bajt, vystup);
  return bajt_klavesy(bajt, vystup);
}

// Bytes of a character beyond ASCII are gathered until it is whole; whether
// `bajt` was one of them.
bool Editor::sbirej_utf8(unsigned char bajt) {
  if (!utf8_.empty()) {
    if ((bajt & 0xC0) == 0x80) {
      utf8_ += static_cast<char>(bajt);
      if (utf8_.size() == delka_utf8_) dokonci_utf8();
      return true;
    }
    dokonci_utf8();
  }
  if (bajt < 0x80) return false;
  delka_utf8_ = delka_sekvence(bajt);
  utf8_ = static_cast<char>(bajt);
  if (delka_utf8_ == 1) dokonci_utf8();
  return true;
}

// A paste is text, never keys: its line ends answer, a tab stays, and every
// other control becomes U+FFFD; only its end marker is read as a sequence.
Editor::Udalost Editor::bajt_vlozeni(unsigned char bajt, std::string* vystup) {
  if (konec_vlozeni_ > 0) {
    if (bajt == static_cast<unsigned char>(konec_vlozeni[konec_vlozeni_])) {
      if (++konec_vlozeni_ == konec_vlozeni.size()) {
        konec_vlozeni_ = 0;
        vlozeni_ = false;
      }
      return Udalost::nic;
    }
    const std::size_t prislo = konec_vlozeni_;
    konec_vlozeni_ = 0;
    radek_.vloz(nahradni_znak, true);
    for (std::size_t i = 1; i < prislo; ++i)
      radek_.vloz(static_cast<unsigned char>(konec_vlozeni[i]), true);
    zmeneno_ = true;
  }
  if (sbirej_utf8(bajt)) return Udalost::nic;
  if (bajt == 0x1B) {
    konec_vlozeni_ = 1;
    return Udalost::nic;
  }
  if (bajt == '\r' || bajt == '\n') {
    po_cr_ = bajt == '\r';
    return potvrd(vystup);
  }
  const bool text = bajt == '\t' || (bajt >= 0x20 && bajt < 0x7F);
  radek_.vloz(text ? bajt : nahradni_znak, true);
  zmeneno_ = true;
  doplnovani_.zapomen();
  return Udalost::nic;
}

Editor::Udalost Editor::bajt_klavesy(unsigned char bajt, std::string* vystup) {
  switch (stav_) {
    case Stav::esc:
      stav_ = Stav::text;
      return po_escape(bajt, vystup);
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
    case Stav::alt_utf8:
      if ((bajt & 0xC0) == 0x80) {
        if (--delka_utf8_ <= 1) stav_ = Stav::text;
        return Udalost::nic;
      }
      stav_ = Stav::text;
      break;
    case Stav::text:
      break;
  }
  if (sbirej_utf8(bajt)) return Udalost::nic;
  return klavesa(bajt, vystup);
}

// The byte after an Escape: the start of a key's sequence, or Alt with a
// key. Alt with a letter the editor does not know does nothing; Escape
// before a control key is that key.
Editor::Udalost Editor::po_escape(unsigned char bajt, std::string* vystup) {
  const std::size_t kurzor = radek_.kurzor();
  switch (bajt) {
    case '[':
    case 'O':
      stav_ = bajt == '[' ? Stav::csi : Stav::ss3;
      parametry_.clear();
      return Udalost::nic;
    case 0x1B:
      stav_ = Stav::esc;  // the first Escape was a key of its own
      return Udalost::nic;
    case 'b':
    case 'B':
      radek_.presun(slovo_vlevo());
      break;
    case 'f':
    case 'F':
      radek_.presun(slovo_vpravo());
      break;
    case 'd':
    case 'D':
      vyjmi(kurzor, slovo_vpravo());
      break;
    case 0x7F:
    case 0x08:  // Alt+Backspace
      vyjmi(slovo_vlevo(), kurzor);
      break;
    default:
      if (bajt < 0x20) return klavesa(bajt, vystup);
      if (bajt >= 0x80) {
        // The rest of the letter's bytes are skipped with it.
        delka_utf8_ = delka_sekvence(bajt);
        if (delka_utf8_ > 1) stav_ = Stav::alt_utf8;
      }
      return Udalost::nic;
  }
  doplnovani_.zapomen();
  zmeneno_ = true;
  return Udalost::nic;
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
    doplnovani_.zapomen();
    radek_.vloz(bajt);
    zmeneno_ = true;
    return Udalost::nic;
  }
  if (bajt != '\t') doplnovani_.zapomen();
  const std::size_t kurzor = radek_.kurzor();
  switch (bajt) {
    case 0x01:  // Ctrl+A
      radek_.presun(0);
      break;
    case 0x02:  // Ctrl+B
      radek_.presun(vlevo(kurzor));
      break;
    case 0x03:  // Ctrl+C
      return Udalost::preruseni;
    case 0x04:  // Ctrl+D
      if (radek_.delka() == 0) return Udalost::konec_vstupu;
      smaz(kurzor, vpravo(kurzor));
      break;
    case 0x05:  // Ctrl+E
      radek_.presun(radek_.delka());
      break;
    case 0x06:  // Ctrl+F
      radek_.presun(vpravo(kurzor));
      break;
    case 0x08:  // Backspace as ^H
    case 0x7F:
      smaz(vlevo(kurzor), kurzor);
      break;
    case '\t':
      doplnuj(vystup);
      break;
    case 0x0B:  // Ctrl+K
      vyjmi(kurzor, radek_.delka());
      break;
    case 0x0C:  // Ctrl+L
      *vystup += smaz_obrazovku;
      obraz_.zneplatni();
      break;
    case 0x14: {  // Ctrl+T: the two characters before the cursor swap
      const std::size_t druhy = vlevo(kurzor);
      const std::size_t prvni = vlevo(druhy);
      if (prvni == druhy) return Udalost::nic;
      std::u32string prohozene;
      for (std::size_t i = druhy; i < kurzor; ++i) prohozene += radek_[i];
      for (std::size_t i = prvni; i < druhy; ++i) prohozene += radek_[i];
      radek_.nahrad(prvni, kurzor, prohozene);
      break;
    }
    case 0x15:  // Ctrl+U
      vyjmi(0, kurzor);
      break;
    case 0x17: {  // Ctrl+W: back over spaces, then over what is not a space
      std::size_t od = kurzor;
      while (od > 0 && radek_[od - 1] == ' ') od = vlevo(od);
      while (od > 0 && radek_[od - 1] != ' ') od = vlevo(od);
      vyjmi(od, kurzor);
      break;
    }
    case 0x19:  // Ctrl+Y
      if (!smazano_.empty()) radek_.nahrad(kurzor, kurzor, smazano_);
      break;
    case 0x1A:  // Ctrl+Z
      return Udalost::pozastaveni;
    case 0x1C:  // Ctrl+Backslash
      return Udalost::ukonceni;
    case 0x1F:  // Ctrl+_
      radek_.vrat();
      break;
    default:
      return Udalost::nic;  // no other control goes into an answer
  }
  zmeneno_ = true;
  return Udalost::nic;
}

// The row shows the window of the prompt and line around the cursor. Only
// the characters near it are looked at, so drawing costs the same however
// long the line; a run of combining marks longer than the window can show
// is drawn in part.
void Editor::vykresli(std::string* vystup) {
  zmeneno_ = false;
  const std::size_t okno = sloupcu();
  const std::size_t nejvic_kroku = 4 * okno + 64;
  const std::size_t sloupec_kurzoru = sirka_vyzvy_ + radek_.sirka_pred();
  const std::size_t celkem = sloupec_kurzoru + radek_.sirka_za();
  // The character under the cursor is shown whole where the window has
  // room: the first after it that takes a column, as marks right after the
  // cursor join the character before it.
  std::size_t pod = radek_.kurzor();
  for (std::size_t krok = 0;
       pod < radek_.delka() && sirka_v_radku(radek_[pod]) == 0 &&
       krok < nejvic_kroku;
       ++krok)
    ++pod;
  const std::size_t pod_kurzorem = std::min<std::size_t>(
      okno, pod < radek_.delka() ? std::max(1, sirka_v_radku(radek_[pod])) : 1);
  // The window follows the cursor; a row that fits shows from its start.
  if (celkem < okno) {
    posun_ = 0;
  } else if (sloupec_kurzoru < posun_) {
    // Back to the start of the row, with the prompt, where that shows it
    // and the character under the cursor.
    posun_ = sloupec_kurzoru + pod_kurzorem <= okno ? 0 : sloupec_kurzoru;
  } else if (sloupec_kurzoru + pod_kurzorem > posun_ + okno) {
    // Past the right edge it jumps, as readline's scrolling does, so that
    // the cursor is two thirds across and typing on writes just what is
    // typed for a third of the window.
    posun_ = sloupec_kurzoru - (okno - pod_kurzorem) * 2 / 3;
  }
  const std::size_t v_radku = vyzva_.size() + radek_.kurzor();
  const std::size_t znaku = vyzva_.size() + radek_.delka();
  auto znak = [&](std::size_t i) {
    return i < vyzva_.size() ? vyzva_[i] : radek_[i - vyzva_.size()];
  };
  std::size_t i = v_radku;
  std::size_t sloupec = sloupec_kurzoru;
  for (std::size_t krok = 0; i > 0 && sloupec > posun_ && krok < nejvic_kroku;
       ++krok) {
    --i;
    sloupec -= static_cast<std::size_t>(sirka_v_radku(znak(i)));
  }
  std::u32string snimek;
  if (sloupec > posun_) snimek.append(sloupec - posun_, ' ');
  bool viditelny = false;  // whether the last character was drawn
  for (std::size_t krok = 0; i < znaku && krok < 3 * nejvic_kroku;
       ++i, ++krok) {
    const char32_t kod = znak(i);
    auto sirka_znaku = static_cast<std::size_t>(sirka_v_radku(kod));
    if (sirka_znaku == 0) {
      if (viditelny) snimek += kod;
      continue;
    }
    viditelny = false;
    const std::size_t od = sloupec;
    sloupec += sirka_znaku;
    if (sloupec <= posun_) continue;
    if (sloupec > posun_ + okno) break;
    if (od < posun_) {
      snimek += ' ';  // the right half of a wide character cut at the edge
      continue;
    }
    snimek += kod == '\t' ? U' ' : kod;
    viditelny = true;
  }
  obraz_.ukaz(snimek, sloupec_kurzoru - posun_, vystup);
}
