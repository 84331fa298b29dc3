#include "zazemi.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> jmena(const Rada<Zazemi>& seznam) {
  std::vector<std::string> vysledek;
  for (const Zazemi& zazemi : seznam) vysledek.emplace_back(zazemi.jmeno());
  return vysledek;
}

std::vector<int> body(const Zazemi& zazemi) {
  return std::vector<int>(zazemi.body().begin(), zazemi.body().end());
}

const Zazemi& najdi(const Rada<Zazemi>& seznam, std::string_view jmeno) {
  for (const Zazemi& zazemi : seznam) {
    if (zazemi.jmeno() == jmeno) return zazemi;
  }
  throw std::out_of_range(std::string(jmeno));
}

TEST(Zazemi, HoldsLevelsHighestFirstWhateverTheOrderGiven) {
  EXPECT_EQ(body(Zazemi("a", {4, 2})), (std::vector<int>{4, 2}));
  EXPECT_EQ(body(Zazemi("a", {2, 4})), (std::vector<int>{4, 2}));
  EXPECT_EQ(body(Zazemi("a", {3, 1, 5})), (std::vector<int>{5, 3, 1}));
}

TEST(Zazemi, NadaniSeznamInCatalogueOrder) {
  EXPECT_EQ(jmena(nadani_seznam),
            (std::vector<std::string>{
                "Krásný vzhled", "Děsivý vzhled", "Milý vzhled", "Vážný vzhled",
                "Bystré smysly", "Okultace", "Obouručnost", "Obr",
                "Rychlé reakce", "Odolný metabolismus", "Lehký spánek",
                "Vysoký práh bolesti", "Tuctový vzhled", "Umělecký genius",
                "Fotografická paměť", "Složený temperament"}));
}

TEST(Zazemi, VadySeznamInCatalogueOrder) {
  EXPECT_EQ(
      jmena(vady_seznam),
      (std::vector<std::string>{
          "Ubohý vzhled", "Ošklivý vzhled", "Nevrlý vzhled", "Směšný vzhled",
          "Psychická porucha", "Sterilita", "Fyzická přecitlivělost",
          "Citlivý metabolismus", "Atypický vzhled", "Trvalé zranění",
          "Trpaslík", "Negramotný", "Vada řeči", "Vada zraku", "Mrzák",
          "Vada sluchu", "Obezita", "Závislost"}));
}

TEST(Zazemi, CatalogueLevels) {
  struct Pripad {
    const Rada<Zazemi>& seznam;
    const char* jmeno;
    std::vector<int> body;
  };
  const Pripad pripady[] = {
      {nadani_seznam, "Krásný vzhled", {4, 2}},
      {nadani_seznam, "Bystré smysly", {3, 2, 1}},
      {nadani_seznam, "Obouručnost", {5, 3}},
      {nadani_seznam, "Obr", {3}},
      {nadani_seznam, "Tuctový vzhled", {2}},
      {nadani_seznam, "Fotografická paměť", {4}},
      {nadani_seznam, "Složený temperament", {5, 3}},
      {vady_seznam, "Psychická porucha", {4}},
      {vady_seznam, "Sterilita", {3, 2, 1}},
      {vady_seznam, "Vada zraku", {5, 3}},
      {vady_seznam, "Vada sluchu", {3, 1}},
      {vady_seznam, "Obezita", {3, 1}},
      {vady_seznam, "Závislost", {5, 3, 1}},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(body(najdi(pripad.seznam, pripad.jmeno)), pripad.body)
        << pripad.jmeno;
}

TEST(Zazemi, AllNamesDiffer) {
  std::set<std::string> vsechna;
  for (const auto& jmeno : jmena(nadani_seznam)) vsechna.insert(jmeno);
  for (const auto& jmeno : jmena(vady_seznam)) vsechna.insert(jmeno);
  EXPECT_EQ(vsechna.size(), 34u);
}

}  // namespace
