#include "doplneni.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A folder with sheets, a subfolder and a hidden folder; its subfolder holds
// one sheet.
std::vector<Polozka> slozka(const std::string& cesta) {
  if (cesta.empty())
    return {{"sobota.txt", false},
            {"soubor.txt", false},
            {"slozka", true},
            {".skryta", true},
            {"obrazek.png", false}};
  if (cesta == "slozka/" || cesta == "slozka\\") return {{"eva.txt", false}};
  // á and ä share their first byte, C3.
  if (cesta == "pismena/")
    return {{"\xC3\xA1.txt", false}, {"\xC3\xA4.txt", false}};
  return {};
}

TEST(Doplnovani, TabAddsThenLists) {
  using Jmena = std::vector<std::string>;
  struct Pripad {
    std::string zacatek;
    std::string oddelovace;
    int stisku;
    std::string radek;  // the line after the presses
    Jmena vypsano;      // what the last press listed
  };
  const Pripad pripady[] = {
      {"sl", "/", 1, "slozka/", {}},
      {"slozka/", "/", 1, "slozka/eva", {}},
      {"so", "/", 1, "so", {}},  // the first press finds two, says nothing
      {"so", "/", 2, "so", {"sobota", "soubor"}},
      {"so", "/", 3, "so", {"sobota", "soubor"}},
      {"slozka/", "/", 3, "slozka/eva", {}},  // one name is never listed
      // The shared start is added; as more than one name still fits, the
      // next press lists them.
      {"", "/", 1, "s", {}},
      {"", "/", 2, "s", {"slozka/", "sobota", "soubor"}},
      {"x", "/", 2, "x", {}},
      {".", "/", 1, "./", {}},
      {"..", "\\/:", 1, "..\\", {}},
      {".s", "/", 1, ".skryta/", {}},
      {"sl", "\\/:", 1, "slozka\\", {}},
      {"slozka\\e", "\\/:", 1, "slozka\\eva", {}},
      {"pismena/", "/", 1, "pismena/", {}},
      {"pismena/", "/", 2, "pismena/", {"\xC3\xA1", "\xC3\xA4"}},
  };
  for (const Pripad& pripad : pripady) {
    Doplnovani doplnovani;
    std::string radek = pripad.zacatek;
    Doplnovani::Krok krok;
    for (int i = 0; i < pripad.stisku; ++i) {
      krok = doplnovani.tab(radek, slozka, pripad.oddelovace);
      radek += krok.pridat;
    }
    const std::string co = "\"" + pripad.zacatek + "\" and " +
                           std::to_string(pripad.stisku) + " Tab";
    EXPECT_EQ(radek, pripad.radek) << co;
    EXPECT_EQ(krok.vypsat, pripad.vypsano) << co;
  }
}

// What a folder just completed holds is listed at the second Tab after it,
// as for any other name typed.
TEST(Doplnovani, AFolderCompletedMakesAFirstTab) {
  const Vypis vypis = [](const std::string& cesta) {
    if (cesta.empty()) return std::vector<Polozka>{{"pismena", true}};
    return std::vector<Polozka>{{"a.txt", false}, {"b.txt", false}};
  };
  Doplnovani doplnovani;
  EXPECT_EQ(doplnovani.tab("p", vypis).pridat, "ismena/");
  EXPECT_EQ(doplnovani.tab("pismena/", vypis).vypsat,
            std::vector<std::string>{});
  EXPECT_EQ(doplnovani.tab("pismena/", vypis).vypsat,
            (std::vector<std::string>{"a", "b"}));
}

TEST(Doplnovani, AnotherKeyBetweenMakesAFirstTab) {
  Doplnovani doplnovani;
  doplnovani.tab("so", slozka);
  doplnovani.zapomen();
  EXPECT_EQ(doplnovani.tab("so", slozka).vypsat, std::vector<std::string>{});
  EXPECT_EQ(doplnovani.tab("so", slozka).vypsat,
            (std::vector<std::string>{"sobota", "soubor"}));
}

}  // namespace
