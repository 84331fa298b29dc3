#include "vstup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "po_kusech.h"

namespace {

// All lines of `data`, read in pieces of at most `kus` bytes.
std::vector<std::string> radky(const std::string& data, std::size_t kus) {
  Vstup vstup(po_kusech(data, kus));
  std::vector<std::string> vysledek;
  std::string radek;
  while (vstup.cti_radek(radek)) vysledek.push_back(radek);
  EXPECT_FALSE(vstup.cti_radek(radek)) << "end of input stays the end";
  return vysledek;
}

TEST(Vstup, SplitsLinesAndRemovesOnlyTheirLineEnds) {
  using Radky = std::vector<std::string>;
  struct Pripad {
    std::string data;
    Radky ocekavane;
  };
  const Pripad pripady[] = {
      {"", {}},
      {"\n", {""}},
      {"Eva\nne\nne\n", {"Eva", "ne", "ne"}},
      {"Eva\r\nne\r\n", {"Eva", "ne"}},
      {" ano \n\tx\t\n", {" ano ", "\tx\t"}},
      {"posledni", {"posledni"}},
      {"a\n\n", {"a", ""}},
      {"a\rb\r\r\n", {"a\rb\r"}},
      {"konec\r", {"konec\r"}},
      {"\xEF\xBB\xBFjmeno\nano\n", {"jmeno", "ano"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\n", {""}},
      {"a\n\xEF\xBB\xBF"
       "b\n",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"\xC5\n\xC5\xA0\n", {"\xEF\xBF\xBD", "Š"}},
  };
  for (const Pripad& pripad : pripady) {
    for (std::size_t kus : {std::size_t{1}, std::size_t{2}, std::size_t{4096}})
      EXPECT_EQ(radky(pripad.data, kus), pripad.ocekavane)
          << "input \"" << pripad.data << "\" in pieces of " << kus;
  }
}

TEST(Vstup, ReadsLinesLongerThanItsBlock) {
  std::string dlouhy(200000, 'x');
  EXPECT_EQ(radky(dlouhy + "\nano\n", 1 << 20),
            (std::vector<std::string>{dlouhy, "ano"}));
}

}  // namespace
