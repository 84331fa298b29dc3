#include "kostka.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Kostka, HodAtribFollowsTheAttributeTable) {
  const std::array<int, 11> ocekavane = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
  for (int d10 = 1; d10 <= 10; ++d10) {
    Podvrh podvrh({d10});
    EXPECT_EQ(Kostka().hod_atrib(), ocekavane[d10]) << "d10 " << d10;
    EXPECT_EQ(podvrh.zbyva(), 0u) << "d10 " << d10;
  }
}

TEST(Kostka, HodZazemiFollowsTheBackgroundTable) {
  struct Pripad {
    std::vector<int> hody;
    int vysledek;
    std::size_t pouzito;
  };
  const Pripad pripady[] = {
      {{1, 10}, 0, 1}, {{2, 10}, 0, 1},  {{3, 10}, 0, 1}, {{4, 10}, 0, 1},
      {{5, 10}, 0, 1}, {{6, 10}, 0, 1},  {{7, 10}, 1, 1}, {{8, 10}, 2, 1},
      {{9, 10}, 3, 1}, {{10, 1}, 4, 2},  {{10, 7}, 4, 2}, {{10, 8}, 5, 2},
      {{10, 9}, 5, 2}, {{10, 10}, 5, 2},
  };
  for (const Pripad& pripad : pripady) {
    Podvrh podvrh(pripad.hody);
    std::string popis = "draws " + std::to_string(pripad.hody[0]) + ", " +
                        std::to_string(pripad.hody[1]);
    EXPECT_EQ(Kostka().hod_zazemi(), pripad.vysledek) << popis;
    EXPECT_EQ(2 - podvrh.zbyva(), pripad.pouzito) << popis;
  }
}

TEST(Kostka, RunningOutOfScriptedDrawsIsAnError) {
  Podvrh podvrh({10});
  EXPECT_THROW(Kostka().hod_zazemi(), std::out_of_range);
}

TEST(Kostka, HodIsUniformOverOneToTen) {
  zasej_kostky(20261224);
  constexpr int pocet = 1000000;
  std::array<int, 12> cetnosti{};
  for (int i = 0; i < pocet; ++i) ++cetnosti.at(Kostka().hod());
  EXPECT_EQ(cetnosti[0], 0);
  EXPECT_EQ(cetnosti[11], 0);
  // Chi-square with 9 degrees of freedom; 27.88 is its 0.1 % critical value.
  double chi2 = 0;
  for (int stena = 1; stena <= 10; ++stena) {
    double odchylka = cetnosti[stena] - pocet / 10.0;
    chi2 += odchylka * odchylka / (pocet / 10.0);
  }
  EXPECT_LT(chi2, 27.88);
}

}  // namespace
