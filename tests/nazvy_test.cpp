#include "nazvy.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Nazvy, DocasnyNazevIsHiddenBesideTheFile) {
  struct Pripad {
    std::string cesta;
    std::uint64_t cislo;
    std::string oddelovace;
    std::string nazev;
  };
  const std::string dlouhe(120, 'a');  // 120 bytes
  const std::string zz = "\xC5\xBD";   // Ž, two bytes
  std::string dlouhe_cesky;            // 101 Ž, 202 bytes
  for (int i = 0; i < 101; ++i) dlouhe_cesky += zz;
  const Pripad pripady[] = {
      {"eva.txt", 0x1f, "/", ".eva.txt.000000000000001f.tmp"},
      {"a/b/Šárka.txt", 0xffffffffffffffff, "/",
       "a/b/.Šárka.txt.ffffffffffffffff.tmp"},
      {"/x.txt", 1, "/", "/.x.txt.0000000000000001.tmp"},
      {".txt", 2, "/", "..txt.0000000000000002.tmp"},
      {"C:x.txt", 3, "\\/:", "C:.x.txt.0000000000000003.tmp"},
      {"\\\\?\\C:\\d\\x.txt", 4,
       "\\/:", "\\\\?\\C:\\d\\.x.txt.0000000000000004.tmp"},
      {dlouhe + dlouhe, 5, "/",
       "." + dlouhe + dlouhe.substr(0, 80) + ".0000000000000005.tmp"},
      // Cut before a character that would not fit whole.
      {dlouhe_cesky, 6, "/",
       "." + dlouhe_cesky.substr(0, 200) + ".0000000000000006.tmp"},
      {"x" + dlouhe_cesky, 7, "/",
       ".x" + dlouhe_cesky.substr(0, 198) + ".0000000000000007.tmp"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(docasny_nazev(pripad.cesta, pripad.cislo, pripad.oddelovace),
              pripad.nazev)
        << "path \"" << pripad.cesta << "\"";
  }
}

TEST(Nazvy, NazevZarizeniKnowsTheNamesWindowsKeeps) {
  struct Pripad {
    std::string cesta;
    bool zarizeni;
  };
  const Pripad pripady[] = {
      {"nul.txt", true},          {"NUL.txt", true},
      {"Con.txt", true},          {"aux .txt", true},
      {"prn.x.txt", true},        {"com1.txt", true},
      {"LPT9.txt", true},         {"com\xC2\xB9.txt", true},
      {"COM\xC2\xB2.txt", true},  {"com\xC2\xB3.txt", true},
      {"lpt\xC2\xB9.txt", true},  {"LPT\xC2\xB3 .txt", true},
      {"conin$.txt", true},       {"slozka\\nul.txt", true},
      {"a/CON.txt", true},        {"C:nul.txt", true},
      {"nula.txt", false},        {"com0.txt", false},
      {"com10.txt", false},       {"lpt.txt", false},
      {"xnul.txt", false},        {".txt", false},
      {"nul\\eva.txt", false},    {" nul.txt", false},
      {"com\xC2\xB4.txt", false},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(nazev_zarizeni(pripad.cesta), pripad.zarizeni)
        << "path \"" << pripad.cesta << "\"";
  }
}

}  // namespace
