#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sirka.h"
#include "slovo.h"
#include "text.h"

namespace {

constexpr std::string_view smaz_obrazovku = "\x1b[H\x1b[2J";
constexpr std::string_view vkladani_zap = "\x1b[?2004h";
constexpr std::string_view vkladani_vyp = "\x1b[?2004l";

}  // namespace

void Editor::zacni(std::string_view vyzva, Historie* historie, Vypis vypis,
                   Okno okno) {
  vyzva_ = dekoduj_utf8(vyzva);
  sirka_vyzvy_ = sirka_textu(vyzva_);
  radek_ = Radek();
  historie_ = historie;
  listovani_.zacni(historie);
  vypis_ = std::move(vypis);
  doplnovani_.zapomen();
  seznam_.zrus();
  vyjmute_.prerus();
  okno_ = okno;
  obraz_.zacni();
  if (ma_vkladani_) vystup_.pis(vkladani_zap);
  vykresli();
}

void Editor::skonci() {
  if (ma_vkladani_) vystup_.pis(vkladani_vyp);
}

void Editor::pokracuj() {
  if (ma_vkladani_) vystup_.pis(vkladani_zap);
  prekresli();
}

std::string Editor::odpoved() const { return zakoduj_utf8(radek_.text()); }

std::size_t Editor::kurzor() const {
  return zakoduj_utf8(radek_.text_pred()).size();
}

Editor::Udalost Editor::vezmi(char bajt) {
  klavesy_.clear();
  klavesnice_.vezmi(static_cast<unsigned char>(bajt), &klavesy_);
  return proved_klavesy();
}

void Editor::vyprselo() {
  klavesy_.clear();
  klavesnice_.vyprselo(&klavesy_);
  proved_klavesy();
}

// An Enter is the last key that a byte completes.
Editor::Udalost Editor::proved_klavesy() {
  Udalost udalost = Udalost::nic;
  for (const Klavesa& klavesa : klavesy_) {
    udalost = proved(klavesa);
    vyjmute_.po_klavese();
  }
  return udalost;
}

Editor::Udalost Editor::proved(const Klavesa& klavesa) {
  const bool ridici = klavesa.druh == Klavesa::Druh::ridici;
  // The keys that interrupt, end or stop the program do so at the listing's
  // question as anywhere; after a stop, the question is asked again.
  if (ridici && klavesa.znak == ctrl('C')) return Udalost::preruseni;
  if (ridici && klavesa.znak == ctrl('\\')) return Udalost::ukonceni;
  if (ridici && klavesa.znak == ctrl('Z')) return Udalost::pozastaveni;
  // A paste is a change of its own, whatever came before it.
  if (klavesa.druh == Klavesa::Druh::zacatek_vlozeni) {
    radek_.uzavri_zmenu();
    return Udalost::nic;
  }
  if (seznam_.pta_se()) {
    const SeznamMoznosti::Vysledek vysledek = seznam_.vezmi(klavesa);
    if (vysledek == SeznamMoznosti::Vysledek::bere) return Udalost::nic;
    // The question is over: the row comes again.
    doplnovani_.zapomen();
    obraz_.zneplatni();
    zmeneno_ = true;
    if (vysledek == SeznamMoznosti::Vysledek::skoncil) return Udalost::nic;
  }
  if (klavesa.druh == Klavesa::Druh::enter) return potvrd();
  if (ridici && klavesa.znak == ctrl('D') && radek_.delka() == 0)
    return Udalost::konec_vstupu;
  bool provedeno = false;
  switch (klavesa.druh) {
    case Klavesa::Druh::znak:
      radek_.vloz(klavesa.znak, klavesa.vlozeno);
      provedeno = true;
      break;
    case Klavesa::Druh::ridici:
      provedeno = s_ctrl(klavesa.znak);
      break;
    case Klavesa::Druh::alt:
      provedeno = s_altem(klavesa.znak);
      break;
    case Klavesa::Druh::enter:
    case Klavesa::Druh::jina_sekvence:
    case Klavesa::Druh::escape:
    case Klavesa::Druh::zacatek_vlozeni:
      break;
    default:
      provedeno = pojmenovana(klavesa);
      break;
  }
  // A key the editor knows ends a run of Tabs, but Tab itself, and the row
  // is brought up to date once for all the keys that came together; a key
  // it does not know does nothing.
  if (provedeno) {
    if (!(ridici && klavesa.znak == '\t')) doplnovani_.zapomen();
    zmeneno_ = true;
  }
  return Udalost::nic;
}

void Editor::dokresli() {
  // While the listing's question waits, the row is its.
  if (zmeneno_ && !seznam_.pta_se()) vykresli();
}

void Editor::zmen_okno(Okno okno) {
  okno_ = okno;
  obraz_.zmen_okno();
  prekresli();
}

void Editor::prekresli() {
  obraz_.zneplatni();
  if (seznam_.pta_se()) {
    seznam_.prekresli(okno_);
    return;
  }
  vykresli();
}

// A letter and the marks that combine with it are one step; characters of
// no width at the line's start go with the first that has one, as nothing
// before them could show them.
std::size_t Editor::vlevo(std::size_t od) const {
  if (od == 0) return 0;
  const std::size_t krok = radek_.viditelny_pred(od);
  if (krok == Radek::zadny || radek_.viditelny_pred(krok) == Radek::zadny)
    return 0;
  return krok;
}

std::size_t Editor::vpravo(std::size_t od) const {
  if (od == radek_.delka()) return od;
  const bool na_zacatku =
      od == 0 || (sirka_v_radku(radek_[od - 1]) == 0 &&
                  radek_.viditelny_pred(od) == Radek::zadny);
  const std::size_t krok = na_zacatku ? radek_.viditelny_od(od) : od;
  if (krok == radek_.delka()) return krok;
  return radek_.viditelny_od(krok + 1);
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

// Text removed by a key that Ctrl+Y can put back.
void Editor::vyjmi(std::size_t od, std::size_t po) {
  const bool pred_kurzorem = po <= radek_.kurzor();
  std::u32string vyjate;
  if (od < po) vyjate = radek_.nahrad(od, po, {});
  vyjmute_.pridej(std::move(vyjate), pred_kurzorem);
}

Editor::Udalost Editor::potvrd() {
  std::string odpoved = zakoduj_utf8(radek_.text());
  if (historie_ != nullptr && !odpoved.empty() &&
      (historie_->empty() || historie_->back() != odpoved))
    historie_->push_back(odpoved);
  if (sirka_vyzvy_ + radek_.sirka_pred() + radek_.sirka_za() <
      sloupcu_k_psani(okno_)) {
    // The row shows it all already.
    dokresli();
    vystup_.pis("\r\n");
  } else {
    // The row shows the prompt and the whole answer, as the terminal wraps
    // it. What was below goes first: an erase written after text that
    // ended in the last column would take that column with it.
    vystup_.pis("\r\x1b[J");
    vystup_.pis(zakoduj_utf8(vyzva_));
    for (char32_t znak : radek_.text())
      vystup_.pis_znak(znak == '\t' ? ' ' : znak);
    vystup_.pis("\r\n");
  }
  obraz_.zneplatni();
  zmeneno_ = false;
  return Udalost::odpoved;
}

void Editor::doplnuj() {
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
    seznam_.ukaz(std::move(krok.vypsat), okno_);
    obraz_.zneplatni();
    zmeneno_ = true;
  }
}

bool Editor::pojmenovana(const Klavesa& klavesa) {
  // Ctrl or Alt with an arrow moves by words.
  const bool po_slovech = klavesa.s_ctrl || klavesa.s_alt;
  const std::size_t kurzor = radek_.kurzor();
  switch (klavesa.druh) {
    case Klavesa::Druh::nahoru:
      listovani_.listuj(-1, &radek_);
      break;
    case Klavesa::Druh::dolu:
      listovani_.listuj(1, &radek_);
      break;
    case Klavesa::Druh::vpravo:
      radek_.presun(po_slovech ? slovo_vpravo() : vpravo(kurzor));
      break;
    case Klavesa::Druh::vlevo:
      radek_.presun(po_slovech ? slovo_vlevo() : vlevo(kurzor));
      break;
    case Klavesa::Druh::home:
      radek_.presun(0);
      break;
    case Klavesa::Druh::end:
      radek_.presun(radek_.delka());
      break;
    case Klavesa::Druh::delete_:
      smaz(kurzor, vpravo(kurzor));
      break;
    default:
      return false;
  }
  return true;
}

bool Editor::s_altem(char32_t znak) {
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
    case klavesa_backspace:
    case ctrl('H'):
      vyjmi(slovo_vlevo(), kurzor);
      break;
    default:
      return false;
  }
  return true;
}

bool Editor::s_ctrl(char32_t znak) {
  const std::size_t kurzor = radek_.kurzor();
  switch (znak) {
    case ctrl('A'):
      radek_.presun(0);
      break;
    case ctrl('B'):
      radek_.presun(vlevo(kurzor));
      break;
    case ctrl('D'):
      smaz(kurzor, vpravo(kurzor));
      break;
    case ctrl('E'):
      radek_.presun(radek_.delka());
      break;
    case ctrl('F'):
      radek_.presun(vpravo(kurzor));
      break;
    case ctrl('H'):  // Backspace, as some terminals send it
    case klavesa_backspace:
      smaz(vlevo(kurzor), kurzor);
      break;
    case '\t':
      doplnuj();
      break;
    case ctrl('K'):
      vyjmi(kurzor, radek_.delka());
      break;
    case ctrl('L'):
      vystup_.pis(smaz_obrazovku);
      obraz_.zneplatni();
      break;
    case ctrl('T'): {  // as readline's
      // The character before the cursor is dragged forward over the one at
      // it, and the cursor goes past both; at the end of the line the two
      // before it swap; at its start nothing does.
      if (kurzor == 0) break;
      const std::size_t konec =
          kurzor == radek_.delka() ? kurzor : vpravo(kurzor);
      const std::size_t druhy =
          kurzor == radek_.delka() ? vlevo(kurzor) : kurzor;
      const std::size_t prvni = vlevo(druhy);
      if (prvni == druhy) break;
      std::u32string prohozene;
      for (std::size_t i = druhy; i < konec; ++i) prohozene += radek_[i];
      for (std::size_t i = prvni; i < druhy; ++i) prohozene += radek_[i];
      radek_.nahrad(prvni, konec, prohozene);
      break;
    }
    case ctrl('U'):
      vyjmi(0, kurzor);
      break;
    case ctrl('W'): {  // back over blanks, then over what is not blank
      auto mezera = [](char32_t znak) { return znak == ' ' || znak == '\t'; };
      std::size_t od = kurzor;
      while (od > 0 && mezera(radek_[od - 1])) od = vlevo(od);
      while (od > 0 && !mezera(radek_[od - 1])) od = vlevo(od);
      vyjmi(od, kurzor);
      break;
    }
    case ctrl('Y'):
      if (!vyjmute_.text().empty())
        radek_.nahrad(kurzor, kurzor, vyjmute_.text());
      break;
    case ctrl('_'):
      radek_.vrat();
      break;
    default:
      return false;  // no other control goes into an answer
  }
  return true;
}

void Editor::vykresli() {
  zmeneno_ = false;
  obraz_.ukaz(vyzva_, sirka_vyzvy_, radek_, sloupcu_k_psani(okno_));
}
