#include "ukladani.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "duvod_chyby.h"
#include "scenar_slozky.h"

namespace {

using Porucha = ScenarSlozky::Porucha;
using Zasah = ScenarSlozky::Zasah;

// The folders of the systems, by the ways they have.
const ScenarSlozky::Schopnosti linux_ext4{true, true, true, true, true};
// No unnamed files (NFS), /proc there.
const ScenarSlozky::Schopnosti linux_bez_tmpfile{false, true, true, true, true};
// No /proc (or macOS, BSD): links by name.
const ScenarSlozky::Schopnosti bez_proc{false, false, true, true, true};
const ScenarSlozky::Schopnosti fat{false, false, false, true, true};
const ScenarSlozky::Schopnosti bez_prejmenovani{false, false, false, false,
                                                true};
// sshfs: no unnamed files, and a link through /proc links a path.
const ScenarSlozky::Schopnosti linux_po_ceste{false, true, true,
                                              true,  true, true};
// Links and renames by name; a folder's entries go to the disk with the
// files they name.
const ScenarSlozky::Schopnosti windows{false, false, true, true, false};

// The hidden names, by the numbers the tests' chance gives, 1 first.
const std::string t1 = ".x.txt.0000000000000001.tmp";
const std::string t2 = ".x.txt.0000000000000002.tmp";

struct Pripad {
  const char* popis;
  ScenarSlozky::Schopnosti slozka;
  std::vector<Porucha> poruchy;
  std::vector<Zasah> zasahy;
  std::string vysledek;  // "uloženo", "obsazeno", or the diagnostic
  std::string polozky;   // what the folder holds afterwards
};

// Runs a save of "postava" to "d/x.txt" over the scripted folder.
std::string uloz(ScenarSlozky* slozka) {
  std::uint64_t cislo = 0;
  Ukladani ukladani(slozka, "x.txt", [&cislo] { return ++cislo; });
  const auto ulozeni = ukladani.proved("postava");
  if (!ulozeni) return ukladani.zprava("d/x.txt", duvod_chyby_ulozeni);
  return *ulozeni == Ulozeni::ulozeno ? "uloženo" : "obsazeno";
}

void over(const Pripad& pripad) {
  ScenarSlozky slozka(pripad.slozka, pripad.poruchy, pripad.zasahy);
  EXPECT_EQ(uloz(&slozka), pripad.vysledek) << pripad.popis;
  EXPECT_EQ(slozka.polozky(), pripad.polozky) << pripad.popis;
  if (pripad.vysledek == "uloženo") {
    EXPECT_TRUE(slozka.vse_synchronizovano()) << pripad.popis;
  }
}

TEST(Ukladani, EachWayNamesOnlyAWholeSyncedFile) {
  struct Cesta {
    const char* popis;
    ScenarSlozky::Schopnosti slozka;
    std::vector<std::string> volani;
  };
  const std::vector<std::string> zacatek = {"otevri", "volno",
                                            "vytvor_bez_jmena"};
  auto po = [&](std::vector<std::string> dal) {
    std::vector<std::string> vse = zacatek;
    vse.insert(vse.end(), dal.begin(), dal.end());
    return vse;
  };
  const Cesta cesty[] = {
      {"unnamed file", linux_ext4,
       po({"zapis", "pojmenuj_otevreny x.txt", "je_nas x.txt",
           "synchronizuj_jmeno", "zavri"})},
      {"temporary file linked by what it is", linux_bez_tmpfile,
       po({"vytvor " + t1, "zapis", "pojmenuj_otevreny x.txt", "je_nas x.txt",
           "prejmenuj " + t1 + " " + t2, "je_nas " + t2, "smaz " + t2,
           "synchronizuj_jmeno", "zavri"})},
      {"temporary file linked by its name, then checked", bez_proc,
       po({"vytvor " + t1, "zapis", "pojmenuj_otevreny x.txt",
           "propoj " + t1 + " x.txt", "je_nas x.txt",
           "prejmenuj " + t1 + " " + t2, "je_nas " + t2, "smaz " + t2,
           "synchronizuj_jmeno", "zavri"})},
      // Renamed, it leaves nothing under the hidden name to look at.
      {"temporary file renamed, then checked", fat,
       po({"vytvor " + t1, "zapis", "pojmenuj_otevreny x.txt",
           "propoj " + t1 + " x.txt", "prejmenuj " + t1 + " x.txt",
           "je_nas x.txt", "synchronizuj_jmeno", "zavri"})},
      {"created under its name", bez_prejmenovani,
       po({"vytvor " + t1, "zapis", "pojmenuj_otevreny x.txt",
           "propoj " + t1 + " x.txt", "prejmenuj " + t1 + " x.txt",
           "prejmenuj " + t1 + " " + t2, "je_nas " + t1, "zavri", "smaz " + t1,
           "vytvor x.txt", "zapis", "je_nas x.txt", "synchronizuj_jmeno",
           "zavri"})},
      {"temporary file linked by its name on Windows", windows,
       po({"vytvor " + t1, "zapis", "pojmenuj_otevreny x.txt",
           "propoj " + t1 + " x.txt", "je_nas x.txt",
           "prejmenuj " + t1 + " " + t2, "je_nas " + t2, "smaz " + t2,
           "synchronizuj_jmeno", "zavri"})},
  };
  for (const Cesta& cesta : cesty) {
    ScenarSlozky slozka(cesta.slozka, {}, {});
    EXPECT_EQ(uloz(&slozka), "uloženo") << cesta.popis;
    EXPECT_EQ(slozka.polozky(), "x.txt=postava") << cesta.popis;
    EXPECT_TRUE(slozka.vse_synchronizovano()) << cesta.popis;
    EXPECT_EQ(slozka.volani(), cesta.volani) << cesta.popis;
  }
}

const std::string nelze = "postavu nelze uložit do d/x.txt";
const std::string neulozena = "; postava nebyla uložena.";
const std::string ulozena = "postava je celá uložena v d/x.txt";
const std::string eio = "chyba vstupu či výstupu";
const std::string cizi_pod_jmenem =
    " Pod názvem d/x.txt je teď soubor jiného programu, který se tam "
    "mezitím dostal; program ho nezměnil ani nesmazal.";
// Given the name from the hidden one, another program's file there may have
// come either way.
const std::string cizi_pojmenovany =
    " Pod názvem d/x.txt je teď soubor jiného programu: buď se tam mezitím "
    "dostal, nebo mu ten název dal program, protože ho jiný program "
    "přejmenoval na dočasný název; program ho nezměnil ani nesmazal.";
const std::string cizi_pod_t1 =
    " Pod dočasným názvem d/" + t1 +
    " je teď soubor jiného programu, který se tam mezitím dostal; program "
    "ho nezměnil ani nesmazal.";

Vysledek chyba(int kod) { return {Stav::chyba, static_cast<KodChyby>(kod)}; }

TEST(Ukladani, AnUnnamedFilesStepsFailOnTheirOwn) {
  const Pripad pripady[] = {
      {"folder missing",
       linux_ext4,
       {{"otevri", 1, chyba(ENOENT)}},
       {},
       nelze + ": složka neexistuje" + neulozena,
       ""},
      {"a loop of links",
       linux_ext4,
       {{"volno", 1, chyba(ELOOP)}},
       {},
       nelze + ": příliš mnoho symbolických odkazů v cestě, možná smyčka" +
           neulozena,
       ""},
      {"something at the name",
       linux_ext4,
       {},
       {{"volno", 1, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"creation",
       linux_ext4,
       {{"vytvor_bez_jmena", 1, chyba(ENOSPC)}},
       {},
       nelze + ": na disku není dost místa" + neulozena,
       ""},
      {"write over the file-size limit",
       linux_ext4,
       {{"zapis", 1, chyba(EFBIG)}},
       {},
       nelze + ": soubor by byl větší, než je dovoleno" + neulozena,
       ""},
      {"link",
       linux_ext4,
       {{"pojmenuj_otevreny", 1, chyba(EIO)}},
       {},
       nelze + ": " + eio + neulozena,
       ""},
      {"the name taken meanwhile",
       linux_ext4,
       {},
       {{"pojmenuj_otevreny", 1, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"the name's sync",
       linux_ext4,
       {{"synchronizuj_jmeno", 1, chyba(EIO)}},
       {},
       ulozena + ", ale název nemusí přežít výpadek napájení: " + eio + ".",
       "x.txt=postava"},
  };
  for (const Pripad& pripad : pripady) over(pripad);
}

TEST(Ukladani, ATemporaryFilesStepsFailOnTheirOwn) {
  // Taken aside before its removal, what stays of it is at t2.
  const std::string nelze_smazat_t2 =
      " Dočasný soubor d/" + t2 + " zůstal na disku, nelze ho smazat: ";
  const Pripad pripady[] = {
      {"a hidden name taken",
       linux_bez_tmpfile,
       {},
       {{"vytvor", 1, t1}},
       "uloženo",
       t1 + "=cizí x.txt=postava"},
      {"creation",
       linux_bez_tmpfile,
       {{"vytvor", 1, chyba(EACCES)}},
       {},
       nelze + ": přístup odepřen" + neulozena,
       ""},
      {"write",
       linux_bez_tmpfile,
       {{"zapis", 1, chyba(EIO)}},
       {},
       nelze + ": " + eio + neulozena,
       ""},
      {"write, then its removal",
       linux_bez_tmpfile,
       {{"zapis", 1, chyba(EIO)}, {"smaz", 1, chyba(EPERM)}},
       {},
       nelze + ": " + eio + neulozena + nelze_smazat_t2 +
           "operace není dovolena.",
       t2 + "=neúplný"},
      {"write, then the folder's sync after the removal",
       linux_bez_tmpfile,
       {{"zapis", 1, chyba(EIO)}, {"synchronizuj", 1, chyba(EIO)}},
       {},
       nelze + ": " + eio + neulozena + " Smazaný soubor d/" + t2 +
           " se po výpadku napájení může vrátit: " + eio + ".",
       ""},
      {"the name taken meanwhile",
       linux_bez_tmpfile,
       {},
       {{"pojmenuj_otevreny", 1, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"the name taken, the temporary file stays",
       linux_bez_tmpfile,
       {{"smaz", 1, chyba(EACCES)}},
       {{"pojmenuj_otevreny", 1, "x.txt"}},
       nelze + ": soubor již existuje" + neulozena + nelze_smazat_t2 +
           "přístup odepřen.",
       t2 + "=postava x.txt=cizí"},
      // A file system served by path links what is at the hidden name:
      // another program's file renamed there as the sheet was written gets
      // the name, which is then checked.
      {"another file renamed onto the hidden name, linked by path",
       linux_po_ceste,
       {},
       {{"zapis", 1, t1}},
       nelze + neulozena + cizi_pojmenovany + cizi_pod_t1,
       t1 + "=cizí x.txt=cizí"},
      {"the check of what is left",
       linux_bez_tmpfile,
       {{"je_nas", 2, chyba(EIO)}},
       {},
       ulozena + ". Soubor d/" + t2 +
           " zůstal na disku; nelze zjistit, zda je to soubor tohoto "
           "uložení: " +
           eio + ".",
       t2 + "=postava x.txt=postava"},
      {"the removal of what is left",
       linux_bez_tmpfile,
       {{"smaz", 1, chyba(EIO)}},
       {},
       ulozena + "." + nelze_smazat_t2 + eio + ".",
       t2 + "=postava x.txt=postava"},
      // What is checked is what is removed: another file renamed onto the
      // hidden name as the save's is removed stays; one found taken aside
      // goes back, or is said to be where it is.
      {"another file renamed onto the hidden name at the removal",
       linux_bez_tmpfile,
       {},
       {{"smaz", 1, t1}},
       "uloženo",
       t1 + "=cizí x.txt=postava"},
      {"another file taken aside from the hidden name, put back",
       linux_bez_tmpfile,
       {},
       {{"prejmenuj", 1, t1}},
       "uloženo",
       t1 + "=cizí x.txt=postava"},
      {"another file taken aside from the hidden name, its name taken again",
       linux_bez_tmpfile,
       {},
       {{"prejmenuj", 1, t1}, {"prejmenuj", 2, t1}},
       ulozena +
           ". Soubor jiného programu, který se mezitím objevil pod dočasným "
           "názvem, je teď v d/" +
           t2 + "; vrátit ho nelze: soubor již existuje.",
       t1 + "=cizí " + t2 + "=cizí x.txt=postava"},
      // Where the folder can't take it aside, another file found at the
      // hidden name is left where it is.
      {"another file at the hidden name, a folder without renames",
       bez_prejmenovani,
       {},
       {{"prejmenuj", 1, t1}},
       nelze + ": souborový systém takový název či operaci nepřijímá" +
           neulozena + cizi_pod_t1,
       t1 + "=cizí"},
      // Linux links no file that has lost its last name.
      {"another file renamed onto the hidden name before the link",
       linux_bez_tmpfile,
       {},
       {{"pojmenuj_otevreny", 1, t1}},
       nelze + ": soubor nebo složka mezitím zmizely" + neulozena + cizi_pod_t1,
       t1 + "=cizí"},
      {"the name's sync, after the removal",
       linux_bez_tmpfile,
       {{"synchronizuj_jmeno", 1, chyba(EIO)}},
       {},
       ulozena + ", ale název nemusí přežít výpadek napájení: " + eio +
           ". Smazaný soubor d/" + t2 +
           " se po výpadku napájení může vrátit: " + eio + ".",
       "x.txt=postava"},
  };
  for (const Pripad& pripad : pripady) over(pripad);
}

// Every hidden name tried taken, the reason is that, not a name the player
// gave.
TEST(Ukladani, EveryHiddenNameTakenIsSaid) {
  std::vector<Porucha> obsazene;
  for (int i = 1; i <= 100; ++i)
    obsazene.push_back({"vytvor", i, {Stav::obsazeno, EEXIST}});
  over({"every hidden name taken",
        linux_bez_tmpfile,
        obsazene,
        {},
        nelze + ": žádný ze zkoušených dočasných názvů není volný" + neulozena,
        ""});
}

TEST(Ukladani, ANameGivenByNameIsCheckedToHoldTheSheet) {
  const Pripad pripady[] = {
      // A failed write fails the save, whatever its code; only the naming
      // step's own code chooses another way.
      {"write EPERM, links by name",
       bez_proc,
       {{"zapis", 1, chyba(EPERM)}},
       {},
       nelze + ": operace není dovolena" + neulozena,
       ""},
      {"write EEXIST, links by name",
       bez_proc,
       {{"zapis", 1, chyba(EEXIST)}},
       {},
       nelze + ": soubor již existuje" + neulozena,
       ""},
      {"write EOPNOTSUPP, FAT",
       fat,
       {{"zapis", 1, chyba(EOPNOTSUPP)}},
       {},
       nelze + ": operace není podporována" + neulozena,
       ""},
      {"write ENOSYS, FAT",
       fat,
       {{"zapis", 1, chyba(ENOSYS)}},
       {},
       nelze + ": systém tuto funkci nemá" + neulozena,
       ""},
      {"another file renamed onto the hidden name before the link",
       bez_proc,
       {},
       {{"propoj", 1, t1}},
       nelze + neulozena + cizi_pojmenovany + cizi_pod_t1,
       t1 + "=cizí x.txt=cizí"},
      {"another file renamed onto the hidden name before the rename",
       fat,
       {},
       {{"prejmenuj", 1, t1}},
       nelze + neulozena + cizi_pojmenovany,
       "x.txt=cizí"},
      {"another file renamed onto the name after the link",
       bez_proc,
       {},
       {{"je_nas", 1, "x.txt"}},
       nelze + neulozena + cizi_pojmenovany,
       "x.txt=cizí"},
      {"the name removed after the link",
       fat,
       {},
       {{"je_nas", 1, "x.txt", true}},
       nelze + neulozena + " Soubor d/x.txt mezitím smazal jiný program.",
       ""},
      // Given its name, the sheet is most likely there: only that can't be
      // told.
      {"the check of the name",
       bez_proc,
       {{"je_nas", 1, chyba(EIO)}},
       {},
       "nelze zjistit, zda je postava uložena v d/x.txt: " + eio + ".",
       "x.txt=postava"},
      {"link",
       bez_proc,
       {{"propoj", 1, chyba(ENOSPC)}},
       {},
       nelze + ": na disku není dost místa" + neulozena,
       ""},
      {"the temporary file removed before the link",
       bez_proc,
       {},
       {{"propoj", 1, t1, true}},
       nelze + ": soubor nebo složka mezitím zmizely" + neulozena,
       ""},
      {"the name taken before the rename",
       fat,
       {},
       {{"prejmenuj", 1, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"rename in an immutable folder",
       fat,
       {{"prejmenuj", 1, chyba(EPERM)}},
       {},
       nelze + ": operace není dovolena" + neulozena,
       ""},
  };
  for (const Pripad& pripad : pripady) over(pripad);
}

TEST(Ukladani, AFileCreatedUnderItsNameIsRemovedOnlyWhereItIsTheSaves) {
  // The temporary name too long: the last resort, with renames to take
  // the incomplete file aside.
  const Porucha dlouhy = {"vytvor", 1, {Stav::nejde, ENAMETOOLONG}};
  const Porucha bez_mista = {"zapis", 1, chyba(ENOSPC)};
  const std::string misto = nelze + ": na disku není dost místa" + neulozena;
  const Pripad pripady[] = {
      {"write, no renames",
       bez_prejmenovani,
       {{"zapis", 2, chyba(ENOSPC)}},
       {},
       misto,
       ""},
      {"write, then the removal",
       bez_prejmenovani,
       {{"zapis", 2, chyba(ENOSPC)}, {"smaz", 2, chyba(EPERM)}},
       {},
       misto + " Neúplný soubor d/x.txt zůstal na disku, nelze ho smazat: "
               "operace není dovolena.",
       "x.txt=neúplný"},
      {"write, another file at the name meanwhile",
       bez_prejmenovani,
       {{"zapis", 2, chyba(ENOSPC)}},
       {{"zapis", 2, "x.txt"}},
       misto + cizi_pod_jmenem,
       "x.txt=cizí"},
      {"write, then the check",
       bez_prejmenovani,
       {{"zapis", 2, chyba(ENOSPC)}, {"je_nas", 2, chyba(EIO)}},
       {},
       misto +
           " Soubor d/x.txt zůstal na disku; nelze zjistit, zda je to "
           "soubor tohoto uložení: " +
           eio + ".",
       "x.txt=neúplný"},
      {"write, then the folder's sync",
       bez_prejmenovani,
       {{"zapis", 2, chyba(ENOSPC)}, {"synchronizuj", 1, chyba(EIO)}},
       {},
       misto + " Smazaný soubor d/x.txt se po výpadku napájení může vrátit: " +
           eio + ".",
       ""},
      {"the name taken",
       bez_prejmenovani,
       {},
       {{"vytvor", 2, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"another file renamed onto the name as it was written",
       bez_prejmenovani,
       {},
       {{"je_nas", 2, "x.txt"}},
       nelze + neulozena + cizi_pod_jmenem,
       "x.txt=cizí"},
      {"write, taken aside and removed",
       linux_bez_tmpfile,
       {dlouhy, bez_mista},
       {},
       misto,
       ""},
      // Neither the rename aside nor the removal may have reached the disk:
      // the name is what may come back.
      {"write, taken aside and removed, then the folder's sync",
       linux_bez_tmpfile,
       {dlouhy, bez_mista, {"synchronizuj", 1, chyba(EIO)}},
       {},
       misto + " Smazaný soubor d/x.txt se po výpadku napájení může vrátit: " +
           eio + ".",
       ""},
      // Not taken aside (a sticky folder, another user's file), what is
      // at the name is said as it is.
      {"write, another file at the name, not taken aside",
       linux_bez_tmpfile,
       {dlouhy, bez_mista, {"prejmenuj", 1, chyba(EPERM)}},
       {{"zapis", 1, "x.txt"}},
       misto + cizi_pod_jmenem,
       "x.txt=cizí"},
      {"write, taken aside, not removed",
       linux_bez_tmpfile,
       {dlouhy, bez_mista, {"smaz", 1, chyba(EIO)}},
       {},
       misto + " Neúplný soubor d/" + t2 +
           " zůstal na disku, nelze ho smazat: " + eio + ".",
       t2 + "=neúplný"},
      {"another file at the name, taken aside and put back",
       linux_bez_tmpfile,
       {dlouhy, bez_mista},
       {{"prejmenuj", 1, "x.txt"}},
       misto + cizi_pod_jmenem,
       "x.txt=cizí"},
      {"another file taken aside, its name taken again",
       linux_bez_tmpfile,
       {dlouhy, bez_mista},
       {{"prejmenuj", 1, "x.txt"}, {"prejmenuj", 2, "x.txt"}},
       misto +
           " Soubor jiného programu, který se mezitím objevil pod názvem "
           "d/x.txt, je teď v d/" +
           t2 + "; vrátit ho nelze: soubor již existuje.",
       t2 + "=cizí x.txt=cizí"},
      {"taken aside, the check fails",
       linux_bez_tmpfile,
       {dlouhy, bez_mista, {"je_nas", 1, chyba(EIO)}},
       {},
       misto + " Soubor d/" + t2 +
           " zůstal na disku; nelze zjistit, zda je to soubor tohoto "
           "uložení: " +
           eio + ".",
       t2 + "=neúplný"},
  };
  for (const Pripad& pripad : pripady) over(pripad);
}

TEST(Ukladani, AWindowsFolderChecksWhatItLinked) {
  const Pripad pripady[] = {
      {"write",
       windows,
       {{"zapis", 1, chyba(EIO)}},
       {},
       nelze + ": " + eio + neulozena,
       ""},
      {"the name taken meanwhile",
       windows,
       {},
       {{"propoj", 1, "x.txt"}},
       "obsazeno",
       "x.txt=cizí"},
      {"another file renamed onto the hidden name before the link",
       windows,
       {},
       {{"propoj", 1, t1}},
       nelze + neulozena + cizi_pojmenovany + cizi_pod_t1,
       t1 + "=cizí x.txt=cizí"},
      {"the name's flush",
       windows,
       {{"synchronizuj_jmeno", 1, chyba(EIO)}},
       {},
       ulozena + ", ale název nemusí přežít výpadek napájení: " + eio +
           ". Smazaný soubor d/" + t2 +
           " se po výpadku napájení může vrátit: " + eio + ".",
       "x.txt=postava"},
  };
  for (const Pripad& pripad : pripady) over(pripad);
}

}  // namespace
