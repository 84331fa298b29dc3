#include "duvod_chyby.h"

#include <cerrno>
#include <map>
#include <string>
#include <system_error>
#include <vector>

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
      {EPERM, "operace není dovolena"},
      {ENOSPC, "na disku není dost místa"},
      {EFBIG, "soubor by byl větší, než je dovoleno"},
      {EROFS, "souborový systém je jen pro čtení"},
      {ENOTDIR, "část cesty není složka"},
      {EISDIR, "je to složka"},
      {EMLINK, "příliš mnoho pevných odkazů"},
      {EINVAL, "souborový systém takový název či operaci nepřijímá"},
      {ECHILD, "žádné podřízené procesy"},
      {ENOTCONN,
       "spojení není navázáno, například síťový disk ztratil spojení se "
       "serverem"},
      // A code no system names, by its number.
      {9999, "neznámá chyba 9999"},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(duvod_chyby(pripad.kod), pripad.duvod) << "errno " << pripad.kod;
}

TEST(DuvodChyby, EveryCodeOfASavesCallsIsInCzech) {
  // What open, openat, linkat, renameat2, unlinkat, write, fsync, close
  // and fstatat can give, and the standard streams' reads and writes.
  const int kody[] = {
      EACCES,       EAGAIN, EBADF,  EBUSY,  EEXIST, EFAULT, EFBIG,
      EINTR,        EINVAL, EIO,    EISDIR, EMFILE, EMLINK, ENAMETOOLONG,
      ENFILE,       ENODEV, ENOENT, ENOMEM, ENOSPC, ENOSYS, ENOTDIR,
      ENOTEMPTY,    ENXIO,  EPERM,  EPIPE,  EROFS,  EXDEV,
#ifdef EDQUOT
      EDQUOT,
#endif
#ifdef ELOOP
      ELOOP,
#endif
#ifdef ESTALE
      ESTALE,
#endif
#ifdef ETXTBSY
      ETXTBSY,
#endif
#ifdef EOVERFLOW
      EOVERFLOW,
#endif
#ifdef EOPNOTSUPP
      EOPNOTSUPP,
#endif
#ifdef EDESTADDRREQ
      EDESTADDRREQ,
#endif
  };
  for (int kod : kody) {
    EXPECT_NE(duvod_chyby(kod), std::generic_category().message(kod))
        << "errno " << kod;
  }
  // And each in words of its own: a case that falls through to the next
  // would give the next one's.
  for (int kod : kody) {
    for (int jiny : kody) {
      if (jiny == kod) continue;
      EXPECT_NE(duvod_chyby(kod), duvod_chyby(jiny))
          << "errno " << kod << " and " << jiny;
    }
  }
}

#ifdef __linux__
// Whatever a call gives, a network or FUSE file system's codes among them:
// every code the C library names has Czech words, each its own.
TEST(DuvodChyby, EveryCodeLinuxNamesIsInCzech) {
  std::vector<int> kody;
  for (int kod = 1; kod < 1000; ++kod) {
    if (std::generic_category().message(kod).rfind("Unknown error", 0) != 0)
      kody.push_back(kod);
  }
  EXPECT_GT(kody.size(), 100u);
  std::map<std::string, int> kod_duvodu;
  for (int kod : kody) {
    const std::string duvod = duvod_chyby(kod);
    EXPECT_NE(duvod, std::generic_category().message(kod)) << "errno " << kod;
    const auto [jiny, novy] = kod_duvodu.emplace(duvod, kod);
    EXPECT_TRUE(novy) << "errno " << kod << " and " << jiny->second << ": "
                      << duvod;
  }
}
#endif

TEST(DuvodChyby, ASaveMissesAFolderWhereItCreates) {
  struct Pripad {
    Krok krok;
    std::string duvod;
  };
  const Pripad pripady[] = {
      {Krok::slozka, "složka neexistuje"},
      {Krok::vytvoreni, "složka neexistuje"},
      {Krok::pojmenovani, "soubor nebo složka mezitím zmizely"},
  };
  MistoDuvodu misto{};
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(duvod_chyby_ulozeni({ENOENT, pripad.krok}, &misto), pripad.duvod)
        << "step " << static_cast<int>(pripad.krok);
  }
  EXPECT_EQ(duvod_chyby_ulozeni({EIO, Krok::zapis}, &misto),
            "chyba vstupu či výstupu");
}

}  // namespace
