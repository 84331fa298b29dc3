#include "zalomeni.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text.h"

namespace {

// The rows a question takes above the editor's row, and the row's own part.
TEST(Zalomeni, AQuestionWiderThanTheRowGoesOnRowsAbove) {
  struct Pripad {
    std::string vyzva;
    std::size_t sloupcu;
    std::vector<std::string> hlava;
    std::string radek;
  };
  const std::string ulozit =
      "Přejete si uložit postavu do textového souboru? (ano/ne): ";
  const std::string jmeno = "Zadejte jméno postavy: ";
  const Pripad pripady[] = {
      // A quarter of the row or more left to answer: as it is.
      {ulozit, 79, {}, ulozit},
      {jmeno, 39, {}, jmeno},
      {ulozit,
       59,
       {"Přejete si uložit"},
       "postavu do textového souboru? (ano/ne): "},
      {ulozit,
       39,
       {"Přejete si uložit postavu do textového"},
       "souboru? (ano/ne): "},
      {jmeno, 23, {"Zadejte"}, "jméno postavy: "},
      {jmeno, 29, {"Zadejte"}, "jméno postavy: "},
      {ulozit,
       20,
       {"Přejete si uložit", "postavu do textového", "souboru?"},
       "(ano/ne): "},
      // A word wider than a row is broken where the row ends; a last word
      // too wide for the room, but not for the row, stays there and
      // scrolls.
      {"Zadejte_dlouhe_slovo: ", 19, {"Zadejte_dlouhe_slov"}, "o: "},
      {"Zadejte_dlouhe: ", 19, {}, "Zadejte_dlouhe: "},
      {"ab Zadejte_dlouhe: ", 19, {}, "ab Zadejte_dlouhe: "},
  };
  for (const Pripad& pripad : pripady) {
    const RozdelenaVyzva rozdelena =
        rozdel_vyzvu(dekoduj_utf8(pripad.vyzva), pripad.sloupcu);
    std::vector<std::string> hlava;
    for (const std::u32string& radek : rozdelena.hlava)
      hlava.push_back(zakoduj_utf8(radek));
    EXPECT_EQ(hlava, pripad.hlava) << pripad.vyzva << " in " << pripad.sloupcu;
    EXPECT_EQ(zakoduj_utf8(rozdelena.radek), pripad.radek)
        << pripad.vyzva << " in " << pripad.sloupcu;
  }
}

}  // namespace
