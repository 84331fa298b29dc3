#include "duvod_chyby.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(DuvodChyby, CzechForWhatAPlayerMeets) {
  struct Pripad {
    int kod;
    std::string duvod;
  };
  const Pripad pripady[] = {
      {ENOENT, "soubor nebo složka neexistuje"},
      {EACCES, "přístup odepřen"},
      {ENOSPC, "na disku není místo"},
#ifdef EDQUOT
      {EDQUOT, "překročena kvóta disku"},
#endif
      {EROFS, "systém souborů je jen pro čtení"},
      {ENAMETOOLONG, "název je příliš dlouhý"},
      {ENOTDIR, "není složka"},
      {EISDIR, "je složka"},
      {EMLINK, "příliš mnoho odkazů"},
      {EIO, "chyba vstupu či výstupu"},
      {EPIPE, "roura je přerušena"},
      {EMFILE, "příliš mnoho otevřených souborů"},
      {EINTR, "přerušeno signálem"},
      // The rest in the C library's words, whatever the locale.
      {EPERM, "Operation not permitted"},
      {EFBIG, "File too large"},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(duvod_chyby(pripad.kod), pripad.duvod) << "errno " << pripad.kod;
}

}  // namespace
