#include "obraz.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "posun_okna.h"
#include "sirka.h"
#include "text.h"
#include "zmena_radku.h"

namespace {

// The marks drawn on one character at most: more only make drawing a key
// cost in proportion to the line, and a terminal stacks no more.
constexpr std::size_t nejvic_znacek = 32;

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

void Obraz::ukaz(std::u32string_view vyzva, std::size_t sirka_vyzvy,
                 const Radek& radek, std::size_t okno) {
  const std::size_t sloupec_kurzoru = sirka_vyzvy + radek.sirka_pred();
  const std::size_t celkem = sloupec_kurzoru + radek.sirka_za();
  // The prompt and the line, as one run of characters, and the steps over
  // the characters of no width in it.
  const std::size_t v_radku = vyzva.size() + radek.kurzor();
  const std::size_t znaku = vyzva.size() + radek.delka();
  auto znak = [&](std::size_t i) {
    return i < vyzva.size() ? vyzva[i] : radek[i - vyzva.size()];
  };
  auto sirka = [&](std::size_t i) {
    return static_cast<std::size_t>(sirka_v_radku(znak(i)));
  };
  // The last character before `i` that takes a column, or `zadny`.
  auto viditelny_pred = [&](std::size_t i) {
    if (i > vyzva.size()) {
      const std::size_t v_textu = radek.viditelny_pred(i - vyzva.size());
      if (v_textu != Radek::zadny) return vyzva.size() + v_textu;
      i = vyzva.size();
    }
    while (i > 0)
      if (sirka(--i) > 0) return i;
    return Radek::zadny;
  };
  // The first at or after `i` that takes a column, or the end.
  auto viditelny_od = [&](std::size_t i) {
    for (; i < vyzva.size(); ++i)
      if (sirka(i) > 0) return i;
    return vyzva.size() + radek.viditelny_od(i - vyzva.size());
  };
  // The character under the cursor is shown whole where the window has
  // room: the first after it that takes a column, as marks right after the
  // cursor join the character before it.
  const std::size_t pod = viditelny_od(v_radku);
  const std::size_t pod_kurzorem =
      std::min<std::size_t>(okno, pod < znaku ? sirka(pod) : 1);
  // The width of the step before the cursor, which the first column's sign
  // must not hide.
  const std::size_t pred = viditelny_pred(v_radku);
  const std::size_t pred_kurzorem = pred == Radek::zadny ? 0 : sirka(pred);
  const bool znacky = okno >= nejmin_pro_znacky;
  posun_ = posun_okna({sloupec_kurzoru, celkem, pod_kurzorem, pred_kurzorem},
                      okno, posun_, std::exchange(nove_okno_, false));
  // Back from the cursor to the first character in the window, by the
  // characters that take columns, no more than the window is wide; those
  // passed, last first, lead the way forward again.
  std::vector<std::size_t> v_okne;
  std::size_t sloupec = sloupec_kurzoru;
  for (std::size_t i = v_radku; sloupec > posun_;) {
    i = viditelny_pred(i);
    if (i == Radek::zadny) break;
    sloupec -= sirka(i);
    v_okne.push_back(i);
  }
  // The character that takes columns after `i`: the next of those passed,
  // then, from the cursor on, found at once.
  auto dalsi = [&](std::size_t i) {
    if (!v_okne.empty()) {
      const std::size_t predany = v_okne.back();
      v_okne.pop_back();
      return predany;
    }
    return viditelny_od(std::max(i + 1, v_radku));
  };
  std::u32string snimek;
  if (sloupec > posun_) snimek.append(sloupec - posun_, ' ');
  std::size_t i = viditelny_od(v_radku);
  if (!v_okne.empty()) i = dalsi(i);
  while (i < znaku) {
    const std::size_t po = dalsi(i);
    const std::size_t od = sloupec;
    sloupec += sirka(i);
    if (sloupec > posun_ + okno) break;
    if (sloupec > posun_) {
      if (od < posun_) {
        snimek += ' ';  // the right half of a wide character cut at the edge
      } else {
        snimek += znak(i) == '\t' ? U' ' : znak(i);
        // The marks after it, no more than the bound above.
        for (std::size_t j = i + 1; j < std::min(po, i + 1 + nejvic_znacek);
             ++j)
          snimek += znak(j);
      }
    }
    i = po;
  }
  // The signs never take the column of the cursor's character, nor hide
  // the step before it.
  const std::size_t kurzor = sloupec_kurzoru - posun_;
  if (znacky && posun_ > 0 && kurzor >= 1 + pred_kurzorem)
    oznac_zacatek(&snimek, U'<');
  if (znacky && celkem > posun_ + okno && kurzor + pod_kurzorem < okno)
    oznac_konec(&snimek, okno - 1, U'>');
  ukaz_snimek(std::move(snimek), kurzor);
}

// The bytes are gathered and written at once.
void Obraz::ukaz_snimek(std::u32string snimek, std::size_t kurzor) {
  StavRadku je{std::move(snimek), kurzor};
  vystup_->pis(zmena_radku(platny_ ? &ukazano_ : nullptr, je, vkladani_znaku_));
  ukazano_ = std::move(je);
  platny_ = true;
}

void Obraz::ukonci(std::u32string_view vyzva, std::size_t sirka_vyzvy,
                   const Radek& radek, std::size_t okno) {
  if (sirka_vyzvy + radek.sirka_pred() + radek.sirka_za() < okno) {
    // The row shows it all already.
    ukaz(vyzva, sirka_vyzvy, radek, okno);
  } else {
    // The prompt and the whole answer, as the terminal wraps them. What was
    // below goes first: an erase written after text that ended in the last
    // column would take that column with it.
    vystup_->pis("\r\x1b[J");
    for (char32_t znak : vyzva) vystup_->pis_znak(znak);
    for (char32_t znak : radek.text())
      vystup_->pis_znak(znak == '\t' ? ' ' : znak);
  }
  vystup_->pis("\r\n");
  platny_ = false;
}
