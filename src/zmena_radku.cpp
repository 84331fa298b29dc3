#include "zmena_radku.h"

#include <algorithm>
#include <string_view>

#include "sirka.h"
#include "text.h"

namespace {

constexpr std::string_view smaz_do_konce = "\x1b[K";

std::size_t cislic(std::size_t n) { return std::to_string(n).size(); }

std::string csi(std::size_t n, char prikaz) {
  std::string sekvence = "\x1b[";
  if (n != 1) sekvence += std::to_string(n);
  sekvence += prikaz;
  return sekvence;
}

// Appends the shortest bytes that move the cursor along its row from column
// `od` to column `kam`.
void posun_kurzor(std::size_t od, std::size_t kam, std::string* vystup) {
  if (kam > od) {
    *vystup += csi(kam - od, 'C');
    return;
  }
  if (kam == od) return;
  const std::size_t zpet = od - kam;
  const std::size_t backspacy = zpet;
  const std::size_t vlevo = 2 + (zpet == 1 ? 0 : cislic(zpet)) + 1;
  const std::size_t odznova =
      1 + (kam == 0 ? 0 : 3 + (kam == 1 ? 0 : cislic(kam)));
  if (backspacy <= vlevo && backspacy <= odznova) {
    vystup->append(zpet, '\b');
  } else if (vlevo <= odznova) {
    *vystup += csi(zpet, 'D');
  } else {
    *vystup += '\r';
    if (kam > 0) *vystup += csi(kam, 'C');
  }
}

// Where the row ends as it did, the cells between its start as it was,
// the first `shodne` characters, and that end are inserted or deleted, and
// only what changed is written; whether it was so.
bool vloz_ci_smaz(const StavRadku& byl, const StavRadku& je, std::size_t shodne,
                  std::string* vystup) {
  const std::u32string_view snimek = je.snimek;
  const std::u32string_view snimek_ = byl.snimek;
  const std::size_t kurzor = je.kurzor;
  const std::size_t kurzor_ = byl.kurzor;
  const std::size_t nejvic = std::min(snimek.size(), snimek_.size()) - shodne;
  std::size_t za = 0;
  while (za < nejvic &&
         snimek[snimek.size() - 1 - za] == snimek_[snimek_.size() - 1 - za])
    ++za;
  // Marks combine with the character before them: the end kept begins with
  // none.
  while (za > 0 && sirka_v_radku(snimek[snimek.size() - za]) == 0) --za;
  if (za == 0) return false;
  const std::u32string_view stare =
      snimek_.substr(shodne, snimek_.size() - za - shodne);
  const std::u32string_view nove =
      snimek.substr(shodne, snimek.size() - za - shodne);
  const std::size_t sloupec = sirka_textu(snimek.substr(0, shodne));
  const std::size_t sirka_bylo = sirka_textu(stare);
  const std::size_t sirka_je = sirka_textu(nove);
  // Cells go in before the new text and out after it, each where a
  // character of the old begins or ends, so that no wide one is split.
  posun_kurzor(kurzor_, sloupec, vystup);
  if (sirka_je > sirka_bylo) *vystup += csi(sirka_je - sirka_bylo, '@');
  for (char32_t znak : nove) pripoj_utf8(znak, vystup);
  if (sirka_bylo > sirka_je) *vystup += csi(sirka_bylo - sirka_je, 'P');
  posun_kurzor(sloupec + sirka_je, kurzor, vystup);
  return true;
}

}  // namespace

std::string zmena_radku(const StavRadku* byl, const StavRadku& je,
                        bool vkladani_znaku) {
  const std::u32string_view snimek = je.snimek;
  const std::size_t kurzor = je.kurzor;
  std::string bajty;
  std::string* vystup = &bajty;
  std::size_t shodne = 0;
  if (byl != nullptr) {
    const std::u32string_view snimek_ = byl->snimek;
    const std::size_t nejvic = std::min(snimek.size(), snimek_.size());
    while (shodne < nejvic && snimek[shodne] == snimek_[shodne]) ++shodne;
    if (shodne == snimek.size() && shodne == snimek_.size()) {
      posun_kurzor(byl->kurzor, kurzor, vystup);
      return bajty;
    }
    // Marks combine with the character before them: that is written again.
    auto znacka = [](std::u32string_view text, std::size_t i) {
      return i < text.size() && sirka_v_radku(text[i]) == 0;
    };
    while (shodne > 0 && (znacka(snimek, shodne) || znacka(snimek_, shodne)))
      --shodne;
    if (vkladani_znaku && vloz_ci_smaz(*byl, je, shodne, vystup)) return bajty;
  }
  const std::size_t sloupec = sirka_textu(snimek.substr(0, shodne));
  if (byl != nullptr) {
    posun_kurzor(byl->kurzor, sloupec, vystup);
  } else {
    // Erased before it is written: in a window of one column the text
    // reaches the last column, from which an erase would take it again.
    *vystup += '\r';
    *vystup += smaz_do_konce;
  }
  for (char32_t znak : snimek.substr(shodne)) pripoj_utf8(znak, vystup);
  const std::size_t konec = sirka_textu(snimek);
  const std::size_t byl_konec = byl != nullptr ? sirka_textu(byl->snimek) : 0;
  // What is left of the longer row goes by an erase, never by spaces,
  // which a screen reader may speak.
  if (byl_konec > konec) *vystup += smaz_do_konce;
  posun_kurzor(konec, kurzor, vystup);
  return bajty;
}
