#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sirka.h"
#include "slovo.h"
#include "text.h"

namespace {

constexpr std::string_view smaz_obrazovku = "\x1b[H\x1b[2J";

// Signs where the row hides text, as readline's: "<" in its first column,
// ">" in its last; in narrower windows they would leave too little room.
constexpr std::size_t nejmin_pro_znacky = 4;

// Shows `znacka` in the first column of `snimek`, in place of what was
// there; the right half of a wide character left becomes a space.
void oznac_zacatek(std::u32string* snimek, char32_t znacka) {
  if (snimek->empty()) return;
  std::size_t konec = 1;
  while (konec < snimek->size() && sirka_v_radku((*snimek)[konec]) == 0)
    ++konec;
  std::u32string nahrada(1, znacka);
  if (sirka_v_radku((*snimek)[0]) == 2) nahrada += U' ';
  snimek->replace(0, konec, nahrada);
}

// Shows `znacka` in column `sloupec` of `snimek`, the last: what covered
// it goes, and the left half of a wide character left becomes a space.
void oznac_konec(std::u32string* snimek, std::size_t sloupec, char32_t znacka) {
  std::size_t sirka = 0;
  std::size_t i = 0;
  for (; i < snimek->size(); ++i) {
    const auto sirka_znaku =
        static_cast<std::size_t>(sirka_v_radku((*snimek)[i]));
    if (sirka + sirka_znaku > sloupec) break;
    sirka += sirka_znaku;
  }
  snimek->resize(i);
  snimek->append(sloupec - sirka, U' ');
  *snimek += znacka;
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
  seznam_.zrus();
  sbira_vyjate_ = false;
  okno_ = okno;
  obraz_.zneplatni();
  vykresli(vystup);
}

std::string Editor::odpoved() const { return zakoduj_utf8(radek_.text()); }

std::size_t Editor::kurzor() const {
  return zakoduj_utf8(radek_.text_pred()).size();
}

Editor::Udalost Editor::vezmi(char bajt, std::string* vystup) {
  klavesy_.clear();
  klavesnice_.vezmi(static_cast<unsigned char>(bajt), &klavesy_);
  return proved_klavesy(vystup);
}

void Editor::vyprselo(std::string* vystup) {
  klavesy_.clear();
  klavesnice_.vyprselo(&klavesy_);
  proved_klavesy(vystup);
}

// An Enter is the last key that a byte completes.
Editor::Udalost Editor::proved_klavesy(std::string* vystup) {
  vyjmuto_ = false;
  Udalost udalost = Udalost::nic;
  for (const Klavesa& klavesa : klavesy_) udalost = proved(klavesa, vystup);
  // Kills one right after another gather; any other key ends that.
  if (vyjmuto_) {
    sbira_vyjate_ = true;
  } else if (!klavesy_.empty()) {
    sbira_vyjate_ = false;
  }
  return udalost;
}

Editor::Udalost Editor::proved(const Klavesa& klavesa, std::string* vystup) {
  // The keys that interrupt, end or stop the program do so at the listing's
  // question as anywhere; after a stop, the question is asked again.
  if (seznam_.pta_se() && klavesa.druh == Klavesa::Druh::ridici) {
    if (klavesa.znak == 0x03) return Udalost::preruseni;
    if (klavesa.znak == 0x1C) return Udalost::ukonceni;
    if (klavesa.znak == 0x1A) return Udalost::pozastaveni;
  }
  if (seznam_.pta_se()) {
    const SeznamMoznosti::Vysledek vysledek = seznam_.vezmi(klavesa, vystup);
    if (vysledek == SeznamMoznosti::Vysledek::bere) return Udalost::nic;
    // The question is over: the row comes again.
    doplnovani_.zapomen();
    obraz_.zneplatni();
    zmeneno_ = true;
    if (vysledek == SeznamMoznosti::Vysledek::skoncil) return Udalost::nic;
  }
  switch (klavesa.druh) {
    case Klavesa::Druh::znak:
      doplnovani_.zapomen();
      radek_.vloz(klavesa.znak, klavesa.vlozeno);
      zmeneno_ = true;
      return Udalost::nic;
    case Klavesa::Druh::enter:
      return potvrd(vystup);
    case Klavesa::Druh::ridici:
      return ridici(klavesa.znak, vystup);
    case Klavesa::Druh::alt:
      s_altem(klavesa.znak);
      return Udalost::nic;
    case Klavesa::Druh::sekvence:
      sekvence(klavesa.znak, klavesa.parametry);
      return Udalost::nic;
    case Klavesa::Druh::escape:
      break;
  }
  return Udalost::nic;
}

void Editor::dokresli(std::string* vystup) {
  // While the listing's question waits, the row is its.
  if (zmeneno_ && !seznam_.pta_se()) vykresli(vystup);
}

void Editor::zmen_okno(Okno okno, std::string* vystup) {
  okno_ = okno;
  nove_okno_ = true;
  prekresli(vystup);
}

void Editor::prekresli(std::string* vystup) {
  obraz_.zneplatni();
  if (seznam_.pta_se()) {
    seznam_.prekresli(okno_, vystup);
    return;
  }
  vykresli(vystup);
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
  std::string odpoved = zakoduj_utf8(radek_.text());
  if (historie_ != nullptr && !odpoved.empty() &&
      (historie_->empty() || historie_->back() != odpoved))
    historie_->push_back(odpoved);
  if (sirka_vyzvy_ + radek_.sirka_pred() + radek_.sirka_za() <
      sloupcu_k_psani(okno_)) {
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
  auto oddelovac = [&](char32_t znak) {
    return znak < 0x80 &&
           oddelovace_.find(static_cast<char>(znak)) != std::string::npos;
  };
  if (!domov_.empty() && !potrebuje_opravu(domov_) && !zacatek.empty() &&
      zacatek[0] == '~' && (zacatek.size() == 1 || oddelovac(zacatek[1]))) {
    std::string domov = domov_;
    while (!domov.empty() &&
           oddelovac(static_cast<unsigned char>(domov.back())))
      domov.pop_back();
    std::u32string nahrada = dekoduj_utf8(domov);
    if (zacatek.size() == 1) nahrada += static_cast<char32_t>(oddelovace_[0]);
    radek_.nahrad(0, 1, nahrada);
    kurzor += nahrada.size() - 1;
    radek_.presun(kurzor);
    zacatek = radek_.text_pred();
  }
  Doplnovani::Krok krok =
      doplnovani_.tab(zakoduj_utf8(zacatek), vypis_, oddelovace_);
  if (!krok.pridat.empty())
    radek_.nahrad(kurzor, kurzor, dekoduj_utf8(krok.pridat));
  // The second Tab lists the names below the row, which then comes again.
  if (!krok.vypsat.empty()) {
    seznam_.ukaz(std::move(krok.vypsat), okno_, vystup);
    obraz_.zneplatni();
    zmeneno_ = true;
  }
}

void Editor::sekvence(char32_t konec, std::string_view p) {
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
      break;
    default:
      return;  // a key the editor does not know
  }
  doplnovani_.zapomen();
  zmeneno_ = true;
}

// Alt with a letter the editor does not know does nothing.
void Editor::s_altem(char32_t znak) {
  const std::size_t kurzor = radek_.kurzor();
  switch (znak) {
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
      return;
  }
  doplnovani_.zapomen();
  zmeneno_ = true;
}

Editor::Udalost Editor::ridici(char32_t znak, std::string* vystup) {
  if (znak != '\t') doplnovani_.zapomen();
  const std::size_t kurzor = radek_.kurzor();
  switch (znak) {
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
    case 0x14: {  // Ctrl+T, as readline's
      // The character before the cursor is dragged forward over the one at
      // it, and the cursor goes past both; at the end of the line the two
      // before it swap; at its start nothing does.
      if (kurzor == 0) return Udalost::nic;
      const std::size_t konec =
          kurzor == radek_.delka() ? kurzor : vpravo(kurzor);
      const std::size_t druhy =
          kurzor == radek_.delka() ? vlevo(kurzor) : kurzor;
      const std::size_t prvni = vlevo(druhy);
      if (prvni == druhy) return Udalost::nic;
      std::u32string prohozene;
      for (std::size_t i = druhy; i < konec; ++i) prohozene += radek_[i];
      for (std::size_t i = prvni; i < druhy; ++i) prohozene += radek_[i];
      radek_.nahrad(prvni, konec, prohozene);
      break;
    }
    case 0x15:  // Ctrl+U
      vyjmi(0, kurzor);
      break;
    case 0x17: {  // Ctrl+W: back over blanks, then over what is not blank
      auto mezera = [](char32_t znak) { return znak == ' ' || znak == '\t'; };
      std::size_t od = kurzor;
      while (od > 0 && mezera(radek_[od - 1])) od = vlevo(od);
      while (od > 0 && !mezera(radek_[od - 1])) od = vlevo(od);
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

void Editor::vykresli(std::string* vystup) {
  zmeneno_ = false;
  const std::size_t okno = sloupcu_k_psani(okno_);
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
  // A window just resized shows as much of the line as it holds.
  if (nove_okno_) {
    nove_okno_ = false;
    if (celkem + 1 > okno) posun_ = std::min(posun_, celkem + 1 - okno);
  }
  const std::size_t v_radku = vyzva_.size() + radek_.kurzor();
  const std::size_t znaku = vyzva_.size() + radek_.delka();
  auto znak = [&](std::size_t i) {
    return i < vyzva_.size() ? vyzva_[i] : radek_[i - vyzva_.size()];
  };
  // The width of the step before the cursor, which the first column's sign
  // must not hide.
  std::size_t pred_kurzorem = 0;
  for (std::size_t i = v_radku, krok = 0;
       i > 0 && pred_kurzorem == 0 && krok < nejvic_kroku; ++krok)
    pred_kurzorem = static_cast<std::size_t>(sirka_v_radku(znak(--i)));
  const bool znacky = okno >= nejmin_pro_znacky;
  // Where a jump may leave the cursor in the row: past the first column's
  // sign and the step before the cursor, and with its character within the
  // row; the character whole first, where the window is too narrow for all.
  const std::size_t nejmene = znacky ? 1 + pred_kurzorem : 1;
  const std::size_t nejvice = okno > pod_kurzorem ? okno - pod_kurzorem : 0;
  auto v_mezich = [&](std::size_t zpet) {
    return std::min(std::max(zpet, nejmene), nejvice);
  };
  // The window follows the cursor; a row that fits shows from its start.
  if (celkem < okno) {
    posun_ = 0;
  } else if (sloupec_kurzoru < posun_ ||
             (posun_ > 0 && sloupec_kurzoru < posun_ + nejmene)) {
    // At or past the left edge, with text hidden before the cursor, it
    // jumps back by a third of the window, so that what comes before the
    // cursor shows beside the sign; back to the row's start, with the
    // prompt, where that shows the character under the cursor.
    const std::size_t zpet = v_mezich(okno / 3);
    posun_ = sloupec_kurzoru + pod_kurzorem <= okno || sloupec_kurzoru < zpet
                 ? 0
                 : sloupec_kurzoru - zpet;
  } else if (sloupec_kurzoru + pod_kurzorem +
                 (znacky && celkem > posun_ + okno ? 1 : 0) >
             posun_ + okno) {
    // Past the right edge it jumps, as readline's scrolling does, so that
    // the cursor is two thirds across and typing on writes just what is
    // typed for a third of the window.
    posun_ = sloupec_kurzoru - v_mezich((okno - pod_kurzorem) * 2 / 3);
  }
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
  // The signs never take the column of the cursor's character, nor hide
  // the step before it.
  const std::size_t kurzor = sloupec_kurzoru - posun_;
  if (znacky && posun_ > 0 && kurzor >= 1 + pred_kurzorem)
    oznac_zacatek(&snimek, U'<');
  if (znacky && celkem > posun_ + okno && kurzor + pod_kurzorem < okno)
    oznac_konec(&snimek, okno - 1, U'>');
  obraz_.ukaz(snimek, kurzor, vystup);
}
