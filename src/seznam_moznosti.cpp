#include "seznam_moznosti.h"

#include <algorithm>
#include <utility>

#include "sirka.h"
#include "text.h"
#include "zalomeni.h"

namespace {

// The names laid out in columns down the rows, as ls does, in rows of at
// most `sloupcu` columns; each row ends with CR LF. Where a name is wider
// than that, every name has a row of its own and is shown whole, wrapped by
// the terminal, as readline does: names cut short could not be told apart.
std::vector<std::string> do_sloupcu(const std::vector<std::string>& jmena,
                                    std::size_t sloupcu) {
  std::vector<std::u32string> texty;
  std::size_t nejsirsi = 0;
  for (const std::string& jmeno : jmena) {
    texty.push_back(dekoduj_utf8(jmeno));
    nejsirsi = std::max(nejsirsi, sirka_textu(texty.back()));
  }
  if (nejsirsi > sloupcu) {
    std::vector<std::string> radky;
    radky.reserve(texty.size());
    for (const std::u32string& text : texty)
      radky.push_back(zakoduj_utf8(text) + "\r\n");
    return radky;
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

// The rows of the window that `radky` take, wrapped at `sirka` columns.
std::size_t radku_na_obrazovce(const std::vector<std::string>& radky,
                               std::size_t sirka) {
  std::size_t radku = 0;
  for (const std::string& radek : radky) {
    const std::size_t sloupcu =
        sirka_textu(dekoduj_utf8(radek.substr(0, radek.size() - 2)));
    radku += sloupcu == 0 ? 1 : (sloupcu + sirka - 1) / sirka;
  }
  return radku;
}

}  // namespace

// The pager's prompt, cut to the window, so that it takes one row.
std::string SeznamMoznosti::vyzva_strankovani() const {
  const std::u32string vyzva = U"--Více--";
  return zakoduj_utf8(vyzva.substr(0, sloupcu_k_psani(okno_)));
}

void SeznamMoznosti::ukaz(const std::vector<std::string>& moznosti, Okno okno) {
  okno_ = okno;
  radky_ = do_sloupcu(moznosti, sloupcu_k_psani(okno));
  dalsi_ = 0;
  vystup_->pis("\r\n");
  if (radku_na_obrazovce(radky_, sloupcu_k_psani(okno) + 1) + 1 >
      radku_okna(okno)) {
    pocet_ = moznosti.size();
    stav_ = Stav::otazka;
    vystup_->pis(otazka());
    return;
  }
  vypis(static_cast<std::size_t>(-1));
}

// The question whole, on as many rows as the window needs, each ending
// before its last column.
std::string SeznamMoznosti::otazka() {
  const std::size_t sloupcu = sloupcu_k_psani(okno_);
  std::vector<std::u32string> radky =
      zalom(dekoduj_utf8("Zobrazit všechny možnosti (" +
                         std::to_string(pocet_) + ")? (a/n)"),
            sloupcu);
  if (sirka_textu(radky.back()) + 1 <= sloupcu) radky.back() += U' ';
  radku_otazky_ = radky.size();
  std::string text;
  for (const std::u32string& radek : radky) {
    if (!text.empty()) text += "\r\n";
    text += zakoduj_utf8(radek);
  }
  return text;
}

// Lists as many rows more as take up to `radku` rows of the window, one at
// least, and where rows are left, asks for more.
void SeznamMoznosti::vypis(std::size_t radku) {
  const std::size_t sirka = sloupcu_k_psani(okno_) + 1;
  std::size_t vypsano = 0;
  while (dalsi_ < radky_.size()) {
    const std::size_t tento = radku_na_obrazovce({radky_[dalsi_]}, sirka);
    if (vypsano > 0 && vypsano + tento > radku) break;
    vypsano += tento;
    vystup_->pis(radky_[dalsi_++]);
  }
  if (dalsi_ < radky_.size()) {
    stav_ = Stav::strankovani;
    vystup_->pis(vyzva_strankovani());
  } else {
    zrus();
  }
}

void SeznamMoznosti::prekresli(Okno okno) {
  okno_ = okno;
  if (stav_ == Stav::strankovani) {
    vystup_->pis("\r\x1b[K");
    vystup_->pis(vyzva_strankovani());
    return;
  }
  // Back to the question's first row, as it was laid out.
  if (radku_otazky_ > 1)
    vystup_->pis("\x1b[" + std::to_string(radku_otazky_ - 1) + "A");
  vystup_->pis("\r\x1b[J" + otazka());
}

SeznamMoznosti::Vysledek SeznamMoznosti::vezmi(const Klavesa& klavesa) {
  const bool znak = klavesa.druh == Klavesa::Druh::znak;
  const bool ridici = klavesa.druh == Klavesa::Druh::ridici;
  const bool ne = (znak && (klavesa.znak == 'n' || klavesa.znak == 'N' ||
                            klavesa.znak == 'q' || klavesa.znak == 'Q')) ||
                  (ridici && (klavesa.znak == ctrl('G') ||
                              klavesa.znak == klavesa_backspace)) ||
                  klavesa.druh == Klavesa::Druh::escape ||
                  klavesa.druh == Klavesa::Druh::escape_samotny;
  const bool mezera = znak && klavesa.znak == ' ';
  const bool enter = klavesa.druh == Klavesa::Druh::enter;
  if (stav_ == Stav::otazka) {
    const bool ano =
        mezera || (znak && (klavesa.znak == 'a' || klavesa.znak == 'A' ||
                            klavesa.znak == 'y' || klavesa.znak == 'Y'));
    if (ano) {
      vystup_->pis("\r\n");
      vypis(radku_okna(okno_) - 1);
    } else if (ne) {
      vystup_->pis("\r\n");
      zrus();
    }
  } else {
    const bool radek =
        enter || (znak && (klavesa.znak == 'y' || klavesa.znak == 'Y'));
    if (mezera || radek || ne) vystup_->pis("\r\x1b[K");
    if (mezera) vypis(radku_okna(okno_) - 1);
    if (radek) vypis(1);
    if (ne) zrus();
  }
  return pta_se() ? Vysledek::bere : Vysledek::skoncil;
}
