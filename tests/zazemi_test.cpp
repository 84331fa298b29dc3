#include "zazemi.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> body(const Zazemi& zazemi) {
  return std::vector<int>(zazemi.body().begin(), zazemi.body().end());
}

TEST(Zazemi, HoldsLevelsHighestFirstWhateverTheOrderGiven) {
  EXPECT_EQ(body(Zazemi("a", {4, 2})), (std::vector<int>{4, 2}));
  EXPECT_EQ(body(Zazemi("a", {2, 4})), (std::vector<int>{4, 2}));
  EXPECT_EQ(body(Zazemi("a", {3, 1, 5})), (std::vector<int>{5, 3, 1}));
}

// The catalogue, stated once for all the tests: each trait in the order in
// which it is rolled and listed, with its levels, highest first.
TEST(Zazemi, CatalogueInOrderWithItsLevels) {
  struct Pripad {
    const char* jmeno;
    std::vector<int> body;
  };
  const Pripad nadani[] = {
      {"Krásný vzhled", {4, 2}},    {"Děsivý vzhled", {4, 2}},
      {"Milý vzhled", {4, 2}},      {"Vážný vzhled", {4, 2}},
      {"Bystré smysly", {3, 2, 1}}, {"Okultace", {3, 2, 1}},
      {"Obouručnost", {5, 3}},      {"Obr", {3}},
      {"Rychlé reakce", {3, 2, 1}}, {"Odolný metabolismus", {4, 2}},
      {"Lehký spánek", {3}},        {"Vysoký práh bolesti", {4, 2}},
      {"Tuctový vzhled", {2}},      {"Umělecký genius", {4, 2}},
      {"Fotografická paměť", {4}},  {"Složený temperament", {5, 3}},
  };
  const Pripad vady[] = {
      {"Ubohý vzhled", {4, 2}},
      {"Ošklivý vzhled", {4, 2}},
      {"Nevrlý vzhled", {4, 2}},
      {"Směšný vzhled", {4, 2}},
      {"Psychická porucha", {4}},
      {"Sterilita", {3, 2, 1}},
      {"Fyzická přecitlivělost", {3}},
      {"Citlivý metabolismus", {3}},
      {"Atypický vzhled", {2}},
      {"Trvalé zranění", {4}},
      {"Trpaslík", {3}},
      {"Negramotný", {3}},
      {"Vada řeči", {4, 2}},
      {"Vada zraku", {5, 3}},
      {"Mrzák", {3}},
      {"Vada sluchu", {3, 1}},
      {"Obezita", {3, 1}},
      {"Závislost", {5, 3, 1}},
  };
  auto over = [](const Rada<Zazemi>& seznam, const auto& ocekavany) {
    ASSERT_EQ(seznam.size(), std::size(ocekavany));
    std::size_t i = 0;
    for (const Zazemi& zazemi : seznam) {
      EXPECT_EQ(zazemi.jmeno(), ocekavany[i].jmeno) << "trait " << i;
      EXPECT_EQ(body(zazemi), ocekavany[i].body) << ocekavany[i].jmeno;
      ++i;
    }
  };
  over(nadani_seznam, nadani);
  over(vady_seznam, vady);
}

}  // namespace
