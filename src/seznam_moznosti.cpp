#include "seznam_moznosti.h"

#include <algorithm>
#include <utility>

#include "sirka.h"
#include "text.h"

namespace {

// `text` broken into rows of at most `sloupcu` columns, between words where
// it can be; a word wider than a row is broken where the row ends.
std::vector<std::u32string> zalom(const std::u32string& text,
                                  std::size_t sloupcu) {
  std::vector<std::u32string> radky(1);
  std::size_t sirka = 0;
  std::size_t od = 0;
  while (od < text.size()) {
    std::size_t konec = text.find(U' ', od);
    if (konec == std::u32string::npos) konec = text.size();
    const std::u32string slovo = text.substr(od, konec - od);
    od = konec + 1;
    const std::size_t sirka_slova = sirka_textu(slovo);
    if (sirka > 0 && sirka + 1 + sirka_slova <= sloupcu) {
      radky.back() += U' ';
      radky.back() += slovo;
      sirka += 1 + sirka_slova;
      continue;
    }
    if (sirka > 0) {
      radky.emplace_back();
      sirka = 0;
    }
    for (char32_t znak : slovo) {
      const auto sirka_znaku = static_cast<std::size_t>(sirka_v_radku(znak));
      if (sirka > 0 && sirka + sirka_znaku > sloupcu) {
        radky.emplace_back();
        sirka = 0;
      }
      radky.back() += znak;
      sirka += sirka_znaku;
    }
  }
  return radky;
}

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

void SeznamMoznosti::ukaz(std::vector<std::string> moznosti, Okno okno) {
  okno_ = okno;
  std::vector<std::string> radky = do_sloupcu(moznosti, sloupcu_k_psani(okno));
  vystup_->pis("\r\n");
  if (radku_na_obrazovce(radky, sloupcu_k_psani(okno) + 1) + 1 >
      radku_okna(okno)) {
    k_vypsani_ = std::move(moznosti);
    odpoved_.clear();
    vystup_->pis(otazka());
    return;
  }
  for (const std::string& radek : radky) vystup_->pis(radek);
}

// The question whole, on as many rows as the window needs, each ending
// before its last column; its answer follows on the last of them, a row of
// its own where the question leaves no room for it.
std::string SeznamMoznosti::otazka() {
  const std::size_t sloupcu = sloupcu_k_psani(okno_);
  std::vector<std::u32string> radky =
      zalom(dekoduj_utf8("Zobrazit všechny možnosti (" +
                         std::to_string(k_vypsani_.size()) + ")? (ano/ne)"),
            sloupcu);
  constexpr std::size_t nejdelsi_odpoved = 3;
  if (sirka_textu(radky.back()) + 1 + nejdelsi_odpoved <= sloupcu) {
    radky.back() += U' ';
  } else {
    radky.emplace_back();
  }
  radku_otazky_ = radky.size();
  mista_pro_odpoved_ = sloupcu - sirka_textu(radky.back());
  std::string text;
  for (const std::u32string& radek : radky) {
    if (!text.empty()) text += "\r\n";
    text += zakoduj_utf8(radek);
  }
  return text;
}

void SeznamMoznosti::prekresli(Okno okno) {
  // Back to the question's first row, as it was laid out.
  if (radku_otazky_ > 1)
    vystup_->pis("\x1b[" + std::to_string(radku_otazky_ - 1) + "A");
  okno_ = okno;
  vystup_->pis("\r\x1b[J" + otazka() + odpoved_.substr(0, mista_pro_odpoved_));
}

SeznamMoznosti::Vysledek SeznamMoznosti::vezmi(const Klavesa& klavesa) {
  const std::size_t mista = mista_pro_odpoved_;
  const bool mazani =
      klavesa.druh == Klavesa::Druh::ridici &&
      (klavesa.znak == klavesa_backspace || klavesa.znak == ctrl('H'));
  if (mazani) {
    if (!odpoved_.empty()) {
      if (odpoved_.size() <= mista) vystup_->pis("\b \b");
      odpoved_.pop_back();
    }
    return Vysledek::bere;
  }
  if (klavesa.druh == Klavesa::Druh::znak) {
    // Only ASCII answers it.
    if (klavesa.znak >= 0x20 && klavesa.znak < 0x7F && odpoved_.size() < 3) {
      odpoved_ += static_cast<char>(klavesa.znak);
      if (odpoved_.size() <= mista)
        vystup_->pis(static_cast<char>(klavesa.znak));
    }
    if (klavesa.znak >= 0x20) return Vysledek::bere;
  }
  vystup_->pis("\r\n");
  if (klavesa.druh == Klavesa::Druh::enter && odpoved_ == "ano") {
    for (const std::string& radek :
         do_sloupcu(k_vypsani_, sloupcu_k_psani(okno_)))
      vystup_->pis(radek);
  }
  k_vypsani_.clear();
  // A key that begins with Escape declines, then acts.
  const bool jedna = klavesa.druh != Klavesa::Druh::znak &&
                     klavesa.druh != Klavesa::Druh::enter &&
                     klavesa.druh != Klavesa::Druh::ridici &&
                     klavesa.druh != Klavesa::Druh::escape;
  return jedna ? Vysledek::odmitl : Vysledek::skoncil;
}
