#include "obraz.h"

#include <algorithm>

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

}  // namespace

void Obraz::ukaz(std::u32string_view snimek, std::size_t kurzor,
                 std::string* vystup) {
  std::size_t shodne = 0;
  if (platny_) {
    const std::size_t nejvic = std::min(snimek.size(), snimek_.size());
    while (shodne < nejvic && snimek[shodne] == snimek_[shodne]) ++shodne;
    if (shodne == snimek.size() && shodne == snimek_.size()) {
      posun_kurzor(kurzor_, kurzor, vystup);
      kurzor_ = kurzor;
      return;
    }
    // Marks combine with the character before them: that is written again.
    auto znacka = [](std::u32string_view text, std::size_t i) {
      return i < text.size() && sirka_v_radku(text[i]) == 0;
    };
    while (shodne > 0 && (znacka(snimek, shodne) || znacka(snimek_, shodne)))
      --shodne;
  }
  const std::size_t sloupec = sirka_textu(snimek.substr(0, shodne));
  if (platny_) {
    posun_kurzor(kurzor_, sloupec, vystup);
  } else {
    // Erased before it is written: in a window of one column the text
    // reaches the last column, from which an erase would take it again.
    *vystup += '\r';
    *vystup += smaz_do_konce;
  }
  for (char32_t znak : snimek.substr(shodne)) pripoj_utf8(znak, vystup);
  const std::size_t konec = sirka_textu(snimek);
  const std::size_t byl_konec = platny_ ? sirka_textu(snimek_) : 0;
  if (byl_konec > konec) {
    // What is left of the longer row goes: by spaces or by an erase,
    // whichever writes less.
    std::string mezerami(byl_konec - konec, ' ');
    posun_kurzor(byl_konec, kurzor, &mezerami);
    std::string smazanim(smaz_do_konce);
    posun_kurzor(konec, kurzor, &smazanim);
    *vystup += mezerami.size() < smazanim.size() ? mezerami : smazanim;
  } else {
    posun_kurzor(konec, kurzor, vystup);
  }
  snimek_ = snimek;
  kurzor_ = kurzor;
  platny_ = true;
}
