#include "zalomeni.h"

#include "sirka.h"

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

RozdelenaVyzva rozdel_vyzvu(std::u32string_view vyzva, std::size_t sloupcu) {
  RozdelenaVyzva rozdelena{{}, std::u32string(vyzva)};
  const std::size_t pro_radek = sloupcu - sloupcu / 4;
  if (sirka_textu(vyzva) <= pro_radek) return rozdelena;
  // The blanks it ends with stay with the row, before the answer.
  std::size_t konec = vyzva.size();
  while (konec > 0 && vyzva[konec - 1] == ' ') --konec;
  const std::u32string_view mezery = vyzva.substr(konec);
  std::vector<std::u32string> radky =
      zalom(std::u32string(vyzva.substr(0, konec)), sloupcu);
  // Of the last row, as many words from its end as leave room.
  const std::u32string posledni = radky.back();
  radky.pop_back();
  std::size_t zacatek = posledni.size();
  for (std::size_t i = posledni.size();; --i) {
    if ((i == 0 || posledni[i - 1] == ' ') && i < posledni.size()) {
      if (sirka_textu(posledni.substr(i)) + mezery.size() > pro_radek) break;
      zacatek = i;
    }
    if (i == 0) break;
  }
  if (zacatek == posledni.size()) {
    if (radky.empty()) return rozdelena;  // one word, too wide: it scrolls
    zacatek = 0;
  }
  if (zacatek > 0) radky.push_back(posledni.substr(0, zacatek - 1));
  rozdelena.hlava = std::move(radky);
  rozdelena.radek = posledni.substr(zacatek) + std::u32string(mezery);
  return rozdelena;
}
