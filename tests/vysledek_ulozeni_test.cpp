#include "vysledek_ulozeni.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(VysledekUlozeni, ZpravaOSelhaniNamesWhatStayed) {
  struct Pripad {
    const char* proc;
    PodJmenem pod_jmenem;
    const char* docasny;
    const char* zprava;
  };
  const Pripad pripady[] = {
      {"EIO", PodJmenem::nic, "", "nelze zapsat x.txt: EIO"},
      {"EIO", PodJmenem::neuplny_soubor, "",
       "nelze zapsat x.txt: EIO; neúplný soubor x.txt zůstal na disku, nelze "
       "ho smazat: EPERM"},
      {"EIO", PodJmenem::nic, ".x.txt.1.tmp",
       "nelze zapsat x.txt: EIO; dočasný soubor .x.txt.1.tmp zůstal na disku, "
       "nelze ho smazat: EPERM"},
      {"ENOSPC", PodJmenem::cizi_soubor, "",
       "nelze zapsat x.txt: ENOSPC; x.txt mezitím nahradil jiný soubor, který "
       "zůstal, jak byl"},
      // The sheet has its name, which the save never takes back.
      {"", PodJmenem::cela_postava, ".x.txt.1.tmp",
       "postava je celá uložena v x.txt, ale dočasný soubor .x.txt.1.tmp "
       "zůstal na disku, nelze ho smazat: EPERM"},
      {"EIO", PodJmenem::nesynchronizovano, "",
       "postava je celá uložena v x.txt, ale název nemusí přežít výpadek "
       "napájení: EIO"},
      {"EIO", PodJmenem::nesynchronizovano, ".x.txt.1.tmp",
       "postava je celá uložena v x.txt, ale název nemusí přežít výpadek "
       "napájení: EIO; dočasný soubor .x.txt.1.tmp zůstal na disku, nelze ho "
       "smazat: EPERM"},
      // Only the removal failed.
      {"", PodJmenem::nic, ".x.txt.1.tmp",
       "dočasný soubor .x.txt.1.tmp zůstal na disku, nelze ho smazat: EPERM"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(zprava_o_selhani("x.txt", pripad.proc, pripad.pod_jmenem,
                               pripad.docasny, "EPERM"),
              pripad.zprava)
        << "\"" << pripad.proc << "\", temporary \"" << pripad.docasny << "\"";
  }
}

}  // namespace
