#include "retezec.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Each way of adding text, from empty storage through many growths, keeps
// what was there: the same steps on a std::string give the same text.
TEST(Retezec, GrowingKeepsTheText) {
  Retezec retezec;
  std::string ocekavany;
  EXPECT_EQ(std::string_view(retezec), "");
  retezec.vloz_na_zacatek('\n');
  ocekavany.insert(0, 1, '\n');
  for (std::size_t kolik : {1, 7, 100, 4096, 65536, 1 << 20}) {
    const std::string kus(kolik, static_cast<char>('a' + kolik % 26));
    retezec.pripoj(kus);
    ocekavany += kus;
    retezec.pripoj(kolik, '=');
    ocekavany.append(kolik, '=');
    retezec.vloz_na_zacatek('<');
    ocekavany.insert(0, 1, '<');
    retezec.rezervuj(3);
    ASSERT_GE(retezec.volno(), 3u);
    retezec.volne()[0] = 'x';
    retezec.volne()[1] = 'y';
    retezec.prodluz(2);
    ocekavany += "xy";
    ASSERT_EQ(std::string_view(retezec), ocekavany)
        << "after pieces of " << kolik;
  }
  retezec.zkrat(5);
  EXPECT_EQ(std::string_view(retezec), ocekavany.substr(0, 5));
}

TEST(Retezec, MovingLeavesTheSourceEmpty) {
  Retezec zdroj(std::string_view("Eva"));
  Retezec cil(std::move(zdroj));
  EXPECT_EQ(std::string_view(cil), "Eva");
  EXPECT_EQ(zdroj.size(), 0u);  // NOLINT(bugprone-use-after-move)
  zdroj.pripoj("Jan");
  cil = std::move(zdroj);
  EXPECT_EQ(std::string_view(cil), "Jan");
  EXPECT_EQ(std::string_view(zdroj), "");  // NOLINT(bugprone-use-after-move)
  // The source takes text again, in storage of its own.
  zdroj.pripoj(std::string(5000, 'x'));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(std::string_view(zdroj), std::string(5000, 'x'));
  EXPECT_EQ(std::string_view(cil), "Jan");
}

}  // namespace
