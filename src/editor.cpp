#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sirka.h"
#include "slovo.h"
#include "text.h"
#include "zalomeni.h"

namespace {

constexpr std::string_view smaz_obrazovku = "\x1b[H\x1b[2J";
constexpr std::string_view vkladani_zap = "\x1b[?2004h";
constexpr std::string_view vkladani_vyp = "\x1b[?2004l";

}  // namespace

void Editor::zacni(std::string_view vyzva, Historie* historie, Vypis vypis,
                   Okno okno) {
  okno_ = okno;
  // A question too wide for its answer to be seen beside it begins on rows
  // of its own, whole, as readline wraps it.
  RozdelenaVyzva rozdelena =
      rozdel_vyzvu(dekoduj_utf8(vyzva), sloupcu_k_psani(okno));
  vyzva_ = std::move(rozdelena.radek);
  sirka_vyzvy_ = sirka_textu(vyzva_);
  hlava_.clear();
  for (const std::u32string& radek : rozdelena.hlava)
    hlava_ += zakoduj_utf8(radek) + "\r\n";
  hlava_znovu_ = false;
  radek_ = Radek();
  historie_ = historie;
  listovani_.zacni(historie);
  vypis_ = std::move(vypis);
  doplnovani_.zapomen();
  seznam_.zrus();
  vyjmute_.prerus();
  hleda_ = false;
  obraz_.zacni();
  if (ma_vkladani_) vystup_.pis(vkladani_zap);
  if (!hlava_.empty()) {
    vystup_.pis("\r\x1b[K");
    vystup_.pis(hlava_);
  }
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
  // The keys that interrupt, end or stop the program do so after Ctrl+X and
  // at the listing's question as anywhere; after a stop, the question is
  // asked again.
  Prikaz prikaz =
      prikaz_klavesy(klavesa, std::exchange(po_ctrl_x_, false), znaky_);
  if (prikaz == Prikaz::preruseni) return Udalost::preruseni;
  if (prikaz == Prikaz::ukonceni) return Udalost::ukonceni;
  if (prikaz == Prikaz::pozastaveni) return Udalost::pozastaveni;
  // A paste is a change of its own, whatever came before it.
  if (klavesa.druh == Klavesa::Druh::zacatek_vlozeni) {
    radek_.uzavri_zmenu();
    return Udalost::nic;
  }
  if (seznam_.pta_se()) {
    if (seznam_.vezmi(klavesa) == SeznamMoznosti::Vysledek::skoncil) {
      // The listing is over: the row comes again. An Escape that answered
      // prefixes no key after it.
      doplnovani_.zapomen();
      obraz_.zneplatni();
      zmeneno_ = true;
      if (klavesa.druh == Klavesa::Druh::escape) klavesnice_.zapomen_escape();
    }
    return Udalost::nic;
  }
  if (hleda_ && hledej(klavesa, prikaz)) return Udalost::nic;
  if (prikaz == Prikaz::odpoved) return potvrd();
  if (prikaz == Prikaz::konec_nebo_smaz && radek_.delka() == 0)
    return Udalost::konec_vstupu;
  // A key the editor knows ends a run of Tabs, but Tab itself, and the row
  // is brought up to date once for all the keys that came together; a key
  // bound to nothing does nothing.
  if (prikaz != Prikaz::zadny) {
    if (prikaz != Prikaz::doplnuj) doplnovani_.zapomen();
    prikaz = vykonej(prikaz, klavesa);
    zmeneno_ = true;
  }
  predchozi_ = prikaz;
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

std::size_t Editor::slovo_vlevo(std::size_t i) const {
  while (i > 0 && !ve_slove(vlevo(i))) i = vlevo(i);
  while (i > 0 && ve_slove(vlevo(i))) i = vlevo(i);
  return i;
}

std::size_t Editor::slovo_vpravo(std::size_t i) const {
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
  obraz_.ukonci(vyzva_, sirka_vyzvy_, radek_, sloupcu_k_psani(okno_));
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
    seznam_.ukaz(krok.vypsat, okno_);
    obraz_.zneplatni();
    zmeneno_ = true;
    hlava_znovu_ = true;
  }
}

Prikaz Editor::vykonej(Prikaz prikaz, const Klavesa& klavesa) {
  const std::size_t kurzor = radek_.kurzor();
  switch (prikaz) {
    case Prikaz::vloz:
      radek_.vloz(klavesa.znak, klavesa.vlozeno);
      break;
    case Prikaz::znak_vlevo:
      radek_.presun(vlevo(kurzor));
      break;
    case Prikaz::znak_vpravo:
      radek_.presun(vpravo(kurzor));
      break;
    case Prikaz::slovo_vlevo:
      radek_.presun(slovo_vlevo(kurzor));
      break;
    case Prikaz::slovo_vpravo:
      radek_.presun(slovo_vpravo(kurzor));
      break;
    case Prikaz::na_zacatek:
      radek_.presun(0);
      break;
    case Prikaz::na_konec:
      radek_.presun(radek_.delka());
      break;
    case Prikaz::smaz_vlevo:
      smaz(vlevo(kurzor), kurzor);
      break;
    case Prikaz::konec_nebo_smaz:
    case Prikaz::smaz_vpravo:
      smaz(kurzor, vpravo(kurzor));
      break;
    case Prikaz::vyjmi_do_konce:
      vyjmi(kurzor, radek_.delka());
      break;
    case Prikaz::vyjmi_do_zacatku:
      vyjmi(0, kurzor);
      break;
    case Prikaz::vyjmi_k_mezere: {
      auto mezera = [](char32_t znak) { return znak == ' ' || znak == '\t'; };
      std::size_t od = kurzor;
      while (od > 0 && mezera(radek_[od - 1])) od = vlevo(od);
      while (od > 0 && !mezera(radek_[od - 1])) od = vlevo(od);
      vyjmi(od, kurzor);
      break;
    }
    case Prikaz::vyjmi_slovo_vpravo:
      vyjmi(kurzor, slovo_vpravo(kurzor));
      break;
    case Prikaz::vyjmi_slovo_vlevo:
      vyjmi(slovo_vlevo(kurzor), kurzor);
      break;
    case Prikaz::vloz_vyjmute:
      if (vyjmute_.text().empty()) return Prikaz::zadny;
      radek_.nahrad(kurzor, kurzor, vyjmute_.text());
      break;
    case Prikaz::vloz_starsi_vyjmute:
      // Only right after a yank, in place of what it put in: the yank is
      // taken back, so that Ctrl+_ after them takes back them all.
      if (predchozi_ != Prikaz::vloz_vyjmute &&
          predchozi_ != Prikaz::vloz_starsi_vyjmute)
        return Prikaz::zadny;
      radek_.vrat();
      radek_.nahrad(radek_.kurzor(), radek_.kurzor(), vyjmute_.starsi());
      break;
    case Prikaz::prohod_znaky:
      prohod_znaky();
      break;
    case Prikaz::prohod_slova:
      prohod_slova();
      break;
    case Prikaz::velke_pismeno_slova:
    case Prikaz::velka_pismena_slova:
    case Prikaz::mala_pismena_slova:
      zmen_velikost(prikaz);
      break;
    case Prikaz::vrat_zmenu:
      radek_.vrat();
      break;
    case Prikaz::vrat_radek:
      while (radek_.vrat()) {
      }
      break;
    case Prikaz::smaz_radek:
      smaz(0, radek_.delka());
      break;
    case Prikaz::starsi:
      listovani_.starsi(&radek_);
      break;
    case Prikaz::novejsi:
      listovani_.novejsi(&radek_);
      break;
    case Prikaz::nejstarsi:
      listovani_.nejstarsi(&radek_);
      break;
    case Prikaz::nejnovejsi:
      listovani_.nejnovejsi(&radek_);
      break;
    case Prikaz::posledni_slovo:
      if (!posledni_slovo()) return Prikaz::zadny;
      break;
    case Prikaz::hledej_zpet:
    case Prikaz::hledej_vpred:
      hleda_ = true;
      hledano_od_ = listovani_.misto();
      hledani_.zacni(historie_, hledano_od_, kurzor,
                     prikaz == Prikaz::hledej_zpet ? -1 : 1);
      obraz_.zneplatni();
      break;
    case Prikaz::zrus:
      break;
    case Prikaz::doplnuj:
      doplnuj();
      break;
    case Prikaz::smaz_obrazovku:
      vystup_.pis(smaz_obrazovku);
      vystup_.pis(hlava_);
      obraz_.zneplatni();
      break;
    case Prikaz::predpona_ctrl_x:
      po_ctrl_x_ = true;
      break;
    case Prikaz::zadny:
    case Prikaz::odpoved:
    case Prikaz::preruseni:
    case Prikaz::ukonceni:
    case Prikaz::pozastaveni:
      break;
  }
  return prikaz;
}

// As readline's: the character before the cursor is dragged forward over
// the one at it, and the cursor goes past both; at the end of the line the
// two before it swap; at its start nothing does.
void Editor::prohod_znaky() {
  const std::size_t kurzor = radek_.kurzor();
  if (kurzor == 0) return;
  const std::size_t konec = kurzor == radek_.delka() ? kurzor : vpravo(kurzor);
  const std::size_t druhy = kurzor == radek_.delka() ? vlevo(kurzor) : kurzor;
  const std::size_t prvni = vlevo(druhy);
  if (prvni == druhy) return;
  std::u32string prohozene;
  for (std::size_t i = druhy; i < konec; ++i) prohozene += radek_[i];
  for (std::size_t i = prvni; i < druhy; ++i) prohozene += radek_[i];
  radek_.nahrad(prvni, konec, prohozene);
}

// As readline's: the word at or after the cursor and the one before it
// swap, and the cursor goes past both; with no word before, nothing does.
void Editor::prohod_slova() {
  const std::size_t konec_druheho = slovo_vpravo(radek_.kurzor());
  const std::size_t druhe = slovo_vlevo(konec_druheho);
  const std::size_t prvni = slovo_vlevo(druhe);
  const std::size_t konec_prvniho = slovo_vpravo(prvni);
  if (prvni == druhe || druhe < konec_prvniho) return;
  std::u32string prohozene;
  for (std::size_t i = druhe; i < konec_druheho; ++i) prohozene += radek_[i];
  for (std::size_t i = konec_prvniho; i < druhe; ++i) prohozene += radek_[i];
  for (std::size_t i = prvni; i < konec_prvniho; ++i) prohozene += radek_[i];
  radek_.nahrad(prvni, konec_druheho, prohozene);
}

// From the cursor to the end of the word: capitals, small letters, or a
// capital at each word's start and small letters after it. The cursor goes
// to the word's end.
void Editor::zmen_velikost(Prikaz prikaz) {
  const std::size_t od = radek_.kurzor();
  const std::size_t po = slovo_vpravo(od);
  std::u32string zmenene;
  bool ve_slove = false;
  for (std::size_t i = od; i < po; ++i) {
    char32_t znak = radek_[i];
    if (!je_znacka(znak)) {
      const bool zacatek = !ve_slove;
      ve_slove = je_pismeno_nebo_cislice(znak);
      const bool velke = prikaz == Prikaz::velka_pismena_slova ||
                         (prikaz == Prikaz::velke_pismeno_slova && zacatek);
      if (ve_slove) znak = velke ? na_velke(znak) : na_male(znak);
    }
    zmenene += znak;
  }
  bool stejne = true;
  for (std::size_t i = od; i < po; ++i)
    stejne = stejne && radek_[i] == zmenene[i - od];
  if (stejne) {
    radek_.presun(po);
  } else {
    radek_.nahrad(od, po, zmenene);
  }
}

// Alt+. puts in the last word of the answer before; again right after, it
// puts in that of the one before that in its place, as one change with it.
// Words are what blanks part; answers with none are passed over. Whether it
// put one in, or did right before.
bool Editor::posledni_slovo() {
  const bool znovu = predchozi_ == Prikaz::posledni_slovo;
  if (historie_ == nullptr) return znovu;
  for (std::size_t zpet = znovu ? slovo_z_ + 1 : 1; zpet <= historie_->size();
       ++zpet) {
    const std::u32string odpoved =
        dekoduj_utf8((*historie_)[historie_->size() - zpet]);
    auto mezera = [](char32_t znak) { return znak == ' ' || znak == '\t'; };
    std::size_t konec = odpoved.size();
    while (konec > 0 && mezera(odpoved[konec - 1])) --konec;
    std::size_t zacatek = konec;
    while (zacatek > 0 && !mezera(odpoved[zacatek - 1])) --zacatek;
    if (zacatek == konec) continue;
    const std::u32string_view slovo =
        std::u32string_view(odpoved).substr(zacatek, konec - zacatek);
    if (znovu) radek_.vrat();
    radek_.nahrad(radek_.kurzor(), radek_.kurzor(), slovo);
    slovo_z_ = zpet;
    return true;
  }
  // Past the oldest, the word put in last stays.
  return znovu;
}

// A key while searching: the search's own keys act on it; any other ends
// it with the answer found in the line, and then acts. Whether the key was
// the search's.
bool Editor::hledej(const Klavesa& klavesa, Prikaz prikaz) {
  zmeneno_ = true;
  obraz_.zneplatni();
  switch (prikaz) {
    case Prikaz::vloz:
      hledani_.pridej(klavesa.znak);
      return true;
    case Prikaz::smaz_vlevo:
      hledani_.uber();
      return true;
    case Prikaz::hledej_zpet:
      hledani_.dalsi(-1);
      return true;
    case Prikaz::hledej_vpred:
      hledani_.dalsi(1);
      return true;
    case Prikaz::zrus:
      hleda_ = false;
      return true;
    default:
      break;
  }
  hleda_ = false;
  if (hledani_.misto() != hledano_od_)
    listovani_.prejdi(hledani_.misto(), &radek_);
  radek_.presun(std::min(hledani_.pozice(), radek_.delka()));
  // An Escape ends the search, and prefixes no key after it; the console's
  // Escape key, which clears the line elsewhere, only ends it too.
  if (klavesa.druh == Klavesa::Druh::escape) klavesnice_.zapomen_escape();
  return klavesa.druh == Klavesa::Druh::escape ||
         klavesa.druh == Klavesa::Druh::escape_samotny;
}

void Editor::vykresli() {
  zmeneno_ = false;
  // Below a listing, the question comes again whole.
  if (hlava_znovu_) {
    vystup_.pis(hlava_);
    hlava_znovu_ = false;
  }
  if (hleda_) {
    // The answer found, with the cursor where what is sought begins; the
    // line itself until one is.
    Radek nalezeny;
    if (hledani_.misto() == hledano_od_) {
      nalezeny = radek_;
    } else {
      nalezeny.nastav(dekoduj_utf8((*historie_)[hledani_.misto()]));
    }
    nalezeny.presun(std::min(hledani_.pozice(), nalezeny.delka()));
    const std::u32string vyzva = hledani_.vyzva();
    obraz_.ukaz(vyzva, sirka_textu(vyzva), nalezeny, sloupcu_k_psani(okno_));
    return;
  }
  obraz_.ukaz(vyzva_, sirka_vyzvy_, radek_, sloupcu_k_psani(okno_));
}
