#include "vstup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "po_kusech.h"

namespace {

const std::size_t kusy[] = {1, 2, 3, 4096};

// All lines of `data`, read in pieces of at most `kus` bytes. Every other
// line is kept, as a name is, while reading goes on after it.
std::vector<std::string> radky(const std::string& data, std::size_t kus) {
  Vstup vstup(po_kusech(data, kus));
  std::vector<std::string> vysledek;
  std::vector<Retezec> drzene;
  Retezec radek;
  while (vstup.cti_radek(&radek)) {
    vysledek.emplace_back(radek);
    if (vysledek.size() % 2 == 1) drzene.push_back(std::move(radek));
  }
  for (std::size_t i = 0; i < drzene.size(); ++i)
    EXPECT_EQ(std::string_view(drzene[i]), vysledek[2 * i])
        << "a line kept stays as it was read";
  EXPECT_FALSE(vstup.cti_radek(&radek)) << "end of input stays the end";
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
      // A CR within a line, like any control but tab, is no part of it.
      {"a\rb\r\r\n",
       {"a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD"}},
      {"konec\r", {"konec\xEF\xBF\xBD"}},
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
    for (std::size_t kus : kusy)
      EXPECT_EQ(radky(pripad.data, kus), pripad.ocekavane)
          << "input \"" << pripad.data << "\" in pieces of " << kus;
  }
}

// `text` as UTF-16 bytes, little-endian if `le`, else big-endian.
std::string utf16(const std::u16string& text, bool le) {
  std::string bajty;
  for (char16_t jednotka : text) {
    char nizsi = static_cast<char>(jednotka & 0xFF);
    char vyssi = static_cast<char>(jednotka >> 8);
    bajty += le ? nizsi : vyssi;
    bajty += le ? vyssi : nizsi;
  }
  return bajty;
}

TEST(Vstup, ReadsUtf16AfterItsByteOrderMark) {
  using Radky = std::vector<std::string>;
  struct Pripad {
    std::u16string text;
    std::string konec;  // bytes after the last whole unit
    Radky ocekavane;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Pripad pripady[] = {
      {u"\uFEFF", "", {}},
      {u"\uFEFF\n", "", {""}},
      {u"\uFEFF\u0160\u00E1rka\r\nano\r\n\u0161\u00E1rka\r\nne\r\n",
       "",
       {"Šárka", "ano", "šárka", "ne"}},
      {u"\uFEFFEva\nne", "", {"Eva", "ne"}},
      {u"\uFEFFa\rb\r\r\n", "", {"a" + fffd + "b" + fffd}},
      {u"\uFEFF\U0001F3B2 d10\n", "", {"\xF0\x9F\x8E\xB2 d10"}},
      {u"\uFEFF\U00010000\U0010FFFF", "", {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}},
      {u"\uFEFF\u010A\u0A0A\n", "", {"\u010A\u0A0A"}},
      {u"\uFEFFx\xD800y\n\xDC00\n", "", {"x" + fffd + "y", fffd}},
      {u"\uFEFFz\xD83C", "", {"z" + fffd}},
      // Each end of the surrogates' range, alone and paired, and the units
      // just outside it.
      {u"\uFEFFE\xDFFFva\n\xDBFF!\n\xD800\xDFFF\xDBFF\xDC00\n\xD7FF\xE000",
       "",
       {"E" + fffd + "va", fffd + "!", "\xF0\x90\x8F\xBF\xF4\x8F\xB0\x80",
        "\xED\x9F\xBF\xEE\x80\x80"}},
      // Half of the low surrogate's unit is no surrogate at all.
      {u"\uFEFF\xD800", "\xDC", {fffd + fffd}},
      {u"\uFEFFodd", "!", {"odd" + fffd}},
      {u"\uFEFF\uFEFFa\n", "", {"\uFEFFa"}},
  };
  for (const Pripad& pripad : pripady) {
    for (bool le : {true, false}) {
      std::string data = utf16(pripad.text, le) + pripad.konec;
      for (std::size_t kus : kusy)
        EXPECT_EQ(radky(data, kus), pripad.ocekavane)
            << (le ? "LE" : "BE") << " input \"" << data << "\" in pieces of "
            << kus;
    }
  }
}

TEST(Vstup, CountsWhatItReadBeyondTheLastLine) {
  struct Pripad {
    std::string data;
    int radku;
    std::size_t pouzito;
  };
  const Pripad pripady[] = {
      {"Eva\nne\nne\nzbytek\n", 3, 10},
      {"\xEF\xBB\xBFx\nzbytek", 1, 5},
      {utf16(u"\uFEFFEva\nne\nzbytek", true), 2, 16},
  };
  for (const Pripad& pripad : pripady) {
    for (std::size_t kus : kusy) {
      std::size_t precteno = 0;
      Vstup vstup([&precteno, cti = po_kusech(pripad.data, kus)](
                      char* data, std::size_t n) {
        std::size_t kolik = cti(data, n);
        precteno += kolik;
        return kolik;
      });
      Retezec radek;
      for (int i = 0; i < pripad.radku; ++i)
        ASSERT_TRUE(vstup.cti_radek(&radek));
      EXPECT_EQ(precteno - vstup.nepouzito(), pripad.pouzito)
          << "input \"" << pripad.data << "\" in pieces of " << kus;
    }
  }
}

TEST(Vstup, ReadsLinesLongerThanItsBlock) {
  std::string dlouhy;
  while (dlouhy.size() < 200000) dlouhy += "P\xC5\x99\xC3\xADli\xC5\xA1 ";
  const std::string vadny = dlouhy + "\xC5";  // cut short at its end
  const std::string opraveny = dlouhy + "\xEF\xBF\xBD";
  for (std::size_t kus :
       {std::size_t{1000}, std::size_t{65535}, std::size_t{1} << 20}) {
    using Radky = std::vector<std::string>;
    EXPECT_EQ(radky(dlouhy + "\nano\nne\n", kus), (Radky{dlouhy, "ano", "ne"}))
        << "pieces of " << kus;
    EXPECT_EQ(radky(dlouhy + "\r\n" + dlouhy, kus), (Radky{dlouhy, dlouhy}))
        << "pieces of " << kus;
    EXPECT_EQ(radky(vadny + "\n\n", kus), (Radky{opraveny, ""}))
        << "pieces of " << kus;
  }
  // A byte-order mark whose first byte comes alone, and then a read as
  // long as the block allows: it goes where the mark's byte left room.
  const std::string data = "\xEF\xBB\xBF" + dlouhy + "\n";
  auto kus = std::make_shared<std::size_t>(1);
  Vstup vstup(
      [&data, kus, pozice = std::size_t{0}](char* cil, std::size_t n) mutable {
        const std::size_t delka = std::min({n, *kus, data.size() - pozice});
        std::memcpy(cil, data.data() + pozice, delka);
        pozice += delka;
        *kus = data.size();
        return delka;
      });
  Retezec radek;
  ASSERT_TRUE(vstup.cti_radek(&radek));
  EXPECT_EQ(std::string_view(radek), dlouhy);
}

}  // namespace
