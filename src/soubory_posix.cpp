#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "nazvy.h"
#include "soubory.h"
#include "spolecne_posix.h"

namespace {

// Makes `volani`, a call that returns -1 on a failure, again for as long as
// a signal interrupts it (EINTR).
template <typename Volani>
int opakuj(Volani volani) {
  int vysledek = 0;
  do {
    vysledek = volani();
  } while (vysledek == -1 && errno == EINTR);
  return vysledek;
}

int otevri(const std::string& cesta, int priznaky, mode_t prava = 0) {
  return opakuj([&] { return ::open(cesta.c_str(), priznaky, prava); });
}

// The folder that holds the entry `cesta`.
std::string slozka(const std::string& cesta) {
  std::size_t lomitko = cesta.rfind('/');
  if (lomitko == std::string::npos) return ".";
  if (lomitko == 0) return "/";
  return cesta.substr(0, lomitko);
}

// Puts what was written to `fd` on the disk. On macOS only F_FULLFSYNC gets
// it past the disk's own cache; where that is refused, fsync is the best
// there is.
bool synchronizuj(int fd) {
#ifdef F_FULLFSYNC
  if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Writes `obsah` to `fd` and syncs it; the error code, or 0.
int zapis_na_disk(int fd, std::string_view obsah) {
  if (!zapis_vse(fd, obsah) || !synchronizuj(fd)) return errno;
  return 0;
}

// What a failed save left on the disk: under the name, and the temporary
// file where it could not be removed.
struct Zbytek {
  PodJmenem pod_jmenem = PodJmenem::nic;
  bool docasny = false;  // the temporary file
  int chyba = 0;         // why the first of them could not be removed
};

// What one way of saving came to.
struct Vysledek {
  enum class Stav {
    ulozeno,   // the file is whole under its name, and the name is synced
    obsazeno,  // something else took the name first; nothing was left
    nejde,     // the file system can't do it this way; nothing was left
    selhalo,
  };
  Stav stav = Stav::selhalo;
  int chyba = 0;               // why it failed; 0 where only a removal did
  bool pri_vytvoreni = false;  // the file could not be made at all
  Zbytek zbytek;
};

constexpr Vysledek ulozeno{Vysledek::Stav::ulozeno, 0, false, {}};
constexpr Vysledek obsazeno{Vysledek::Stav::obsazeno, 0, false, {}};
constexpr Vysledek nejde{Vysledek::Stav::nejde, 0, false, {}};

Vysledek selhani(int kod, Zbytek zbytek = {}) {
  return {Vysledek::Stav::selhalo, kod, false, zbytek};
}

Vysledek nevytvoreno(int kod) {
  return {Vysledek::Stav::selhalo, kod, true, {}};
}

// Removes the temporary file `nazev`; one already gone is no leftover.
// Where it can't be removed, records in `zbytek` that it stayed.
void smaz_docasny(const std::string& nazev, Zbytek* zbytek) {
  if (opakuj([&] { return ::unlink(nazev.c_str()); }) == 0 || errno == ENOENT)
    return;
  zbytek->docasny = true;
  if (zbytek->chyba == 0) zbytek->chyba = errno;
}

// Removes the incomplete file `fd` made under the name `cesta`, while the
// name still holds it: a file renamed there meanwhile is someone else's and
// stays. No call removes by inode, so a rename between the check and the
// removal can't be ruled out.
void smaz_neuplny(const std::string& cesta, int fd, Zbytek* zbytek) {
  struct stat nas {};
  struct stat tam {};
  const int najito = opakuj([&] { return ::lstat(cesta.c_str(), &tam); });
  if (najito != 0 && errno == ENOENT) return;
  if (najito == 0 && ::fstat(fd, &nas) == 0 &&
      (tam.st_dev != nas.st_dev || tam.st_ino != nas.st_ino)) {
    zbytek->pod_jmenem = PodJmenem::cizi_soubor;
    return;
  }
  if (opakuj([&] { return ::unlink(cesta.c_str()); }) == 0 || errno == ENOENT)
    return;
  zbytek->pod_jmenem = PodJmenem::neuplny_soubor;
  if (zbytek->chyba == 0) zbytek->chyba = errno;
}

// Makes the name just given to the file `fd` in `cesta` survive a power
// loss; the error code, or 0. Where the folder can't be opened (it may be
// writable and not readable), the file is synced again: its link count has
// changed, and a journalling file system commits the new entry with it. A
// file system that can't sync folders at all says EINVAL.
int synchronizuj_jmeno(const std::string& cesta, int fd) {
  int adresar = otevri(cesta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (adresar < 0) return synchronizuj(fd) ? 0 : errno;
  int kod = synchronizuj(adresar) || errno == EINVAL ? 0 : errno;
  ::close(adresar);
  return kod;
}

// One save of a new file. The sheet is written where nobody sees it, synced,
// and only then given its name, so that whatever ends the program, even a
// power cut, the name holds the whole sheet or nothing.
class Ukladani {
 public:
  Ukladani(const std::string& cesta, std::string_view obsah)
      : cesta_(cesta), obsah_(obsah), slozka_(slozka(cesta)) {}

  // Throws on a failure, with what it left on the disk.
  Ulozeni proved();

 private:
  Vysledek bez_jmena();
  Vysledek pres_docasny();
  Vysledek primo();
  Vysledek dokonci(int fd, Zbytek zbytek = {});
  std::string zprava(const Vysledek& vysledek) const;

  const std::string& cesta_;
  std::string_view obsah_;
  const std::string slozka_;
  std::string docasny_;
};

// Once the file `fd` has its name: the name is synced and the file closed.
// The sheet is whole under its name now, and nothing there is ever removed
// again, whatever fails: another file may have been renamed onto the name
// meanwhile. A failure says what is there; `zbytek` is what stayed besides.
Vysledek Ukladani::dokonci(int fd, Zbytek zbytek) {
  int kod = synchronizuj_jmeno(slozka_, fd);
  if (::close(fd) != 0 && kod == 0) kod = errno;
  if (kod == 0 && !zbytek.docasny) return ulozeno;
  zbytek.pod_jmenem =
      kod == 0 ? PodJmenem::cela_postava : PodJmenem::nesynchronizovano;
  return selhani(kod, zbytek);
}

// An unnamed file in the folder, linked to its name once it is on the disk.
// It vanishes with the process should anything end it before.
Vysledek Ukladani::bez_jmena() {
#ifdef O_TMPFILE
  // The link is made through /proc; without it, another way is taken.
  if (opakuj([] { return ::access("/proc/self/fd", X_OK); }) != 0) return nejde;
  int fd = otevri(slozka_, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return nejde;
    return nevytvoreno(errno);
  }
  std::array<char, 32> odkaz{};
  std::snprintf(odkaz.data(), odkaz.size(), "/proc/self/fd/%d", fd);
  int kod = zapis_na_disk(fd, obsah_);
  if (kod == 0 && opakuj([&] {
                    return ::linkat(AT_FDCWD, odkaz.data(), AT_FDCWD,
                                    cesta_.c_str(), AT_SYMLINK_FOLLOW);
                  }) != 0)
    kod = errno;
  if (kod == 0) return dokonci(fd);
  ::close(fd);
  // linkat never replaces what is there.
  return kod == EEXIST ? obsazeno : selhani(kod);
#else
  return nejde;
#endif
}

// A hidden temporary file, given the final name by a link or a rename that
// never replaces anything, then removed.
Vysledek Ukladani::pres_docasny() {
  std::random_device nahoda;
  int fd = -1;
  for (int pokus = 0; fd < 0 && pokus < 100; ++pokus) {
    std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
    docasny_ = docasny_nazev(cesta_, cislo, "/");
    fd = otevri(docasny_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno == EEXIST) continue;
    // The temporary name is longer than the final one, which may yet fit.
    if (errno == ENAMETOOLONG) return nejde;
    return nevytvoreno(errno);
  }
  if (fd < 0) return nevytvoreno(EEXIST);
  int kod = zapis_na_disk(fd, obsah_);
  if (kod == 0 &&
      opakuj([&] { return ::link(docasny_.c_str(), cesta_.c_str()); }) == 0) {
    Zbytek zbytek;
    smaz_docasny(docasny_, &zbytek);
    return dokonci(fd, zbytek);
  }
  if (kod == 0) kod = errno;
#ifdef RENAME_NOREPLACE
  // FAT has no hard links, but can rename without replacing.
  if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS) {
    if (opakuj([&] {
          return ::renameat2(AT_FDCWD, docasny_.c_str(), AT_FDCWD,
                             cesta_.c_str(), RENAME_NOREPLACE);
        }) == 0)
      return dokonci(fd);
    kod = errno;
    if (kod == EINVAL || kod == ENOSYS) kod = EOPNOTSUPP;
  }
#endif
  ::close(fd);
  Zbytek zbytek;
  smaz_docasny(docasny_, &zbytek);
  const bool jinak =
      kod == EEXIST || kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS;
  // A temporary file left behind is a failure, whatever else happened.
  if (zbytek.docasny) return selhani(jinak ? 0 : kod, zbytek);
  if (kod == EEXIST) return obsazeno;
  return jinak ? nejde : selhani(kod);
}

// The last resort: the file is created under its name and written there.
Vysledek Ukladani::primo() {
  int fd = otevri(cesta_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? obsazeno : nevytvoreno(errno);
  int kod = zapis_na_disk(fd, obsah_);
  if (kod == 0) return dokonci(fd);
  Zbytek zbytek;
  smaz_neuplny(cesta_, fd, &zbytek);
  ::close(fd);
  return selhani(kod, zbytek);
}

Ulozeni Ukladani::proved() {
  // Nothing between a creation and the removal of what failed may allocate,
  // so that running out of memory can't leave a file behind.
  Vysledek vysledek = bez_jmena();
  if (vysledek.stav == Vysledek::Stav::nejde) vysledek = pres_docasny();
  if (vysledek.stav == Vysledek::Stav::nejde) vysledek = primo();
  // What was removed on the way stays removed, as far as the folder can be
  // synced, before an interrupt held back meanwhile ends the program.
  if (vysledek.stav != Vysledek::Stav::ulozeno) {
    int adresar = otevri(slozka_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (adresar >= 0) {
      synchronizuj(adresar);
      ::close(adresar);
    }
  }
  switch (vysledek.stav) {
    case Vysledek::Stav::ulozeno:
      return Ulozeni::ulozeno;
    case Vysledek::Stav::obsazeno:
      return Ulozeni::obsazeno;
    case Vysledek::Stav::nejde:
    case Vysledek::Stav::selhalo:
      break;
  }
  throw std::runtime_error(zprava(vysledek));
}

// Names what failed, and exactly what the failure left on the disk.
std::string Ukladani::zprava(const Vysledek& vysledek) const {
  auto duvod = [](int kod) { return std::generic_category().message(kod); };
  if (vysledek.pri_vytvoreni)
    return "nelze vytvořit " + cesta_ + ": " + duvod(vysledek.chyba);
  const Zbytek& zbytek = vysledek.zbytek;
  return zprava_o_selhani(cesta_,
                          vysledek.chyba != 0 ? duvod(vysledek.chyba) : "",
                          zbytek.pod_jmenem, zbytek.docasny ? docasny_ : "",
                          zbytek.chyba != 0 ? duvod(zbytek.chyba) : "");
}

// Whether anything at all is at `cesta`; a symbolic link counts as itself,
// even when its target is missing.
bool existuje(const std::string& cesta) {
  struct stat udaje;
  if (opakuj([&] { return ::lstat(cesta.c_str(), &udaje); }) == 0) return true;
  // A missing folder on the way is left for the creation to report.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  selhalo(errno, "nelze zjistit, zda existuje " + cesta);
}

}  // namespace

const std::string_view konec_radku = "\n";
const std::string_view oddelovace_slozek = "/";

Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos)
    throw std::runtime_error("nelze vytvořit soubor: název obsahuje znak NUL");
  // Before any creation, so that a name taken in a folder that can't be
  // written is asked again for, as anywhere.
  if (existuje(cesta)) return Ulozeni::obsazeno;
  return Ukladani(cesta, obsah).proved();
}

std::vector<Polozka> polozky_slozky(const std::string& slozka) {
  std::vector<Polozka> polozky;
  DIR* adresar = ::opendir(slozka.empty() ? "." : slozka.c_str());
  if (adresar == nullptr) return polozky;
  while (const dirent* polozka = ::readdir(adresar)) {
    struct stat udaje {};
    // A link to a folder is a folder too.
    bool je_slozka =
        ::fstatat(::dirfd(adresar), polozka->d_name, &udaje, 0) == 0 &&
        S_ISDIR(udaje.st_mode);
    polozky.push_back({polozka->d_name, je_slozka});
  }
  ::closedir(adresar);
  return polozky;
}
