#include "postava.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kostka.h"
#include "zazemi.h"

namespace {

// The d10 draws that make hod_zazemi() give `hodnota`.
std::vector<int> hody_zazemi(int hodnota) {
  switch (hodnota) {
    case 0:
      return {1};
    case 1:
      return {7};
    case 2:
      return {8};
    case 3:
      return {9};
    case 4:
      return {10, 7};
    default:
      return {10, 8};
  }
}

// The draws of one creation: six attribute d10s, two for the age, the
// background values of the 34 traits (unlisted ones 0), two for the points.
std::vector<int> hody(std::vector<int> atributy, std::vector<int> vek,
                      std::vector<std::pair<std::size_t, int>> zazemi,
                      std::vector<int> body) {
  std::vector<int> vysledek = atributy;
  vysledek.insert(vysledek.end(), vek.begin(), vek.end());
  for (std::size_t i = 0; i < 34; ++i) {
    int hodnota = 0;
    for (auto [kde, jaka] : zazemi) {
      if (kde == i) hodnota = jaka;
    }
    auto d10 = hody_zazemi(hodnota);
    vysledek.insert(vysledek.end(), d10.begin(), d10.end());
  }
  vysledek.insert(vysledek.end(), body.begin(), body.end());
  return vysledek;
}

TEST(Postava, SheetForEva) {
  Podvrh podvrh(hody({6, 3, 1, 8, 4, 10}, {6, 7}, {{4, 2}, {7, 3}}, {5, 6}));
  Postava eva(Retezec("Eva"));
  EXPECT_EQ(podvrh.zbyva(), 0u);
  EXPECT_EQ(eva.karta(),
            "\n"
            "Eva\n"
            "===\n"
            "Maximální stáří: 53 let.            \n"
            "\n"
            "Atributy\n"
            "{'obr': 3, 'kon': 2, 'sarm': 1, 'vyr': 4, 'int': 2, 'roz': 5}"
            "            \n"
            "\n"
            "Nadání\n"
            "{'Bystré smysly': 2, 'Obr': 3}\n"
            "\n"
            "Vady\n"
            "{}\n"
            "\n"
            "Body zázemí: 11.\n");
}

TEST(Postava, EveryFieldComesFromItsDrawsInOrder) {
  // Talents 1 and 8, flaws 1, 14 and 18 (indexes 16, 29, 33).
  Podvrh podvrh(hody({1, 3, 6, 8, 10, 5}, {10, 9},
                     {{0, 5}, {7, 4}, {16, 4}, {29, 5}, {33, 1}}, {1, 2}));
  Postava postava(Retezec("Jan"));
  EXPECT_EQ(podvrh.zbyva(), 0u);
  EXPECT_EQ(postava.jmeno(), "Jan");
  EXPECT_EQ(postava.atributy(), (Mapa{{"obr", 1},
                                      {"kon", 2},
                                      {"sarm", 3},
                                      {"vyr", 4},
                                      {"int", 5},
                                      {"roz", 2}}));
  EXPECT_EQ(postava.vek(), 59);
  EXPECT_EQ(postava.nadani(), (Mapa{{"Krásný vzhled", 4}, {"Obr", 3}}));
  EXPECT_EQ(postava.vady(),
            (Mapa{{"Ubohý vzhled", 4}, {"Vada zraku", 5}, {"Závislost", 1}}));
  EXPECT_EQ(postava.zazemi(), 3);
}

TEST(Postava, AgeBoundsFollowKon) {
  {
    Podvrh podvrh(hody({5, 1, 5, 5, 5, 5}, {1, 1}, {}, {1, 1}));
    EXPECT_EQ(Postava(Retezec("")).vek(), 22);
  }
  {
    Podvrh podvrh(hody({5, 10, 5, 5, 5, 5}, {10, 10}, {}, {10, 10}));
    Postava postava(Retezec(""));
    EXPECT_EQ(postava.vek(), 120);
    EXPECT_EQ(postava.zazemi(), 20);
  }
}

TEST(Postava, TraitGetsTheHighestLevelItsRollReaches) {
  struct Pripad {
    std::size_t kde;  // index among the 34 traits, talents first
    const char* jmeno;
    std::optional<int> uroven[6];  // for rolls 0 to 5
  };
  const std::optional<int> zadna;
  const Pripad pripady[] = {
      {0, "Krásný vzhled", {zadna, zadna, 2, 2, 4, 4}},
      {4, "Bystré smysly", {zadna, 1, 2, 3, 3, 3}},
      {6, "Obouručnost", {zadna, zadna, zadna, 3, 3, 5}},
      {7, "Obr", {zadna, zadna, zadna, 3, 3, 3}},
      {31, "Vada sluchu", {zadna, 1, 1, 3, 3, 3}},
      {33, "Závislost", {zadna, 1, 1, 3, 3, 5}},
  };
  for (const Pripad& pripad : pripady) {
    for (int hod = 0; hod <= 5; ++hod) {
      Podvrh podvrh(
          hody({1, 1, 1, 1, 1, 1}, {1, 1}, {{pripad.kde, hod}}, {1, 1}));
      Postava postava(Retezec(""));
      const Mapa& mapa = pripad.kde < 16 ? postava.nadani() : postava.vady();
      Mapa ocekavana;
      if (pripad.uroven[hod]) ocekavana = {{pripad.jmeno, *pripad.uroven[hod]}};
      EXPECT_EQ(mapa, ocekavana) << pripad.jmeno << ", roll " << hod;
      EXPECT_EQ(postava.nadani().size() + postava.vady().size(),
                ocekavana.size())
          << pripad.jmeno << ", roll " << hod;
    }
  }
}

// The sheet after its underline where every roll is the lowest.
constexpr const char* po_jmenu_nejnizsi =
    "Maximální stáří: 22 let.            \n"
    "\n"
    "Atributy\n"
    "{'obr': 1, 'kon': 1, 'sarm': 1, 'vyr': 1, 'int': 1, 'roz': 1}            "
    "\n"
    "\n"
    "Nadání\n"
    "{}\n"
    "\n"
    "Vady\n"
    "{}\n"
    "\n"
    "Body zázemí: 2.\n";

TEST(Postava, SheetLines) {
  struct Pripad {
    const char* jmeno;
    const char* zacatek;  // the sheet's first three lines
  };
  const Pripad pripady[] = {
      {"", "\n\n\n"},
      {"Šárka", "\nŠárka\n=====\n"},
      {"{'a': 1}, \"b\"", "\n{'a': 1}, \"b\"\n=============\n"},
      {" Jan Žižka z Trocnova ",
       "\n Jan Žižka z Trocnova \n"
       "======================\n"},
  };
  for (const Pripad& pripad : pripady) {
    Podvrh podvrh(hody({1, 1, 1, 1, 1, 1}, {1, 1}, {}, {1, 1}));
    const Postava postava(Retezec(pripad.jmeno));
    EXPECT_EQ(postava.karta(), std::string(pripad.zacatek) + po_jmenu_nejnizsi)
        << "name \"" << pripad.jmeno << "\"";
    EXPECT_EQ(postava.jmeno(), pripad.jmeno);
  }
}

TEST(Postava, LongNameTakenOverWithItsStorage) {
  // Past the length where the name's storage becomes the sheet's.
  for (std::size_t znaku : {2047, 2048, 4000}) {
    std::string jmeno;
    for (std::size_t i = 0; i < znaku; ++i) jmeno += "\xC3\xA1";  // á
    Podvrh podvrh(hody({1, 1, 1, 1, 1, 1}, {1, 1}, {}, {1, 1}));
    Retezec vlastni(jmeno);
    const Postava postava(std::move(vlastni));
    EXPECT_EQ(postava.karta().substr(0, jmeno.size() + znaku + 3),
              "\n" + jmeno + "\n" + std::string(znaku, '=') + "\n")
        << znaku << " characters";
    EXPECT_EQ(postava.karta().substr(jmeno.size() + znaku + 3),
              po_jmenu_nejnizsi)
        << znaku << " characters";
  }
}

// The traits of `seznam` in its order, each at its top level, as the sheet
// writes them; the catalogue itself is stated in zazemi_test.cpp.
std::string na_vrcholu(const Rada<Zazemi>& seznam) {
  std::string text;
  for (const Zazemi& zazemi : seznam) {
    text += text.empty() ? "{'" : ", '";
    text.append(zazemi.jmeno()).append("': ");
    text += std::to_string(*zazemi.body().begin());
  }
  return text + "}";
}

TEST(Postava, SheetListsEveryTraitInCatalogueOrder) {
  std::vector<std::pair<std::size_t, int>> vsechna;
  for (std::size_t i = 0; i < 34; ++i) vsechna.emplace_back(i, 5);
  Podvrh podvrh(hody({1, 1, 1, 1, 1, 1}, {1, 1}, vsechna, {1, 1}));
  const std::string karta(Postava(Retezec("X")).karta());
  EXPECT_NE(karta.find("\nNadání\n" + na_vrcholu(nadani_seznam) + "\n\nVady\n" +
                       na_vrcholu(vady_seznam) + "\n"),
            std::string::npos)
      << karta;
}

}  // namespace
