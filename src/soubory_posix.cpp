#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "duvod_chyby.h"
#include "nazvy.h"
#include "soubory.h"
#include "spolecne_posix.h"
#include "vysledek_ulozeni.h"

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

// A descriptor, closed when it goes out of scope.
class Deskriptor {
 public:
  Deskriptor() = default;
  explicit Deskriptor(int fd) : fd_(fd) {}
  Deskriptor(const Deskriptor&) = delete;
  Deskriptor& operator=(const Deskriptor&) = delete;
  Deskriptor& operator=(Deskriptor&& jiny) noexcept {
    zavri();
    fd_ = std::exchange(jiny.fd_, -1);
    return *this;
  }
  ~Deskriptor() { zavri(); }

  int operator*() const { return fd_; }
  bool platny() const { return fd_ >= 0; }
  // Closes it now: close's error code, or 0. On Linux the descriptor is
  // gone whatever close says, so it is never closed again.
  int zavri() {
    if (fd_ < 0) return 0;
    const int kod = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return kod;
  }

 private:
  int fd_ = -1;
};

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

using Zbytek = ZbytekUlozeni<int>;
using Vysledek = VysledekKroku<int>;

constexpr Vysledek ulozeno = Vysledek::s_cim(Vysledek::Stav::ulozeno);
constexpr Vysledek obsazeno = Vysledek::s_cim(Vysledek::Stav::obsazeno);
constexpr Vysledek nejde = Vysledek::s_cim(Vysledek::Stav::nejde);
Vysledek selhani(int kod, Zbytek zbytek = {}) {
  return Vysledek::selhani(kod, zbytek);
}
Vysledek nevytvoreno(int kod) { return Vysledek::nevytvoreno(kod); }

// Whether the entry `jmeno` of the folder `adresar` is the file `fd`.
bool je_to(int adresar, const std::string& jmeno, int fd) {
  struct stat tam {};
  struct stat nas {};
  return ::fstatat(adresar, jmeno.c_str(), &tam, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &nas) == 0 && tam.st_dev == nas.st_dev &&
         tam.st_ino == nas.st_ino;
}

// One save of a new file. The sheet is written where nobody sees it, synced,
// and only then given its name, so that whatever ends the program, even a
// power cut, the name holds the whole sheet or nothing. Every step is made
// in the folder that the path named when the save began, through one
// descriptor of it: a folder renamed or a link pointed elsewhere meanwhile
// changes nothing.
class Ukladani {
 public:
  Ukladani(const std::string& cesta, std::string_view obsah);

  // Throws on a failure, with what it left on the disk.
  Ulozeni proved();

 private:
  int otevri_slozku();
  int otevri(const std::string& jmeno, int priznaky);
  Vysledek bez_jmena();
  Vysledek pres_docasny();
  Vysledek primo();
  Vysledek dokonci(Deskriptor* fd, Zbytek zbytek = {});
  int synchronizuj_jmeno(int fd);
  void smaz_docasny(Zbytek* zbytek);
  void smaz_neuplny(int fd, Zbytek* zbytek);
  std::string nahodny_skryty_nazev();
  std::string zprava(const Vysledek& vysledek) const;

  const std::string& cesta_;
  std::string_view obsah_;
  std::string slozka_;  // the folder as the path names it
  std::string jmeno_;   // the entry in it
  Deskriptor adresar_;
  bool adresar_cteny_ = false;  // whether it was opened to be read and synced
  std::string docasny_;         // the hidden file's name in the folder
  std::random_device nahoda_;
};

Ukladani::Ukladani(const std::string& cesta, std::string_view obsah)
    : cesta_(cesta), obsah_(obsah) {
  const std::size_t lomitko = cesta.rfind('/');
  if (lomitko == std::string::npos) {
    slozka_ = ".";
    jmeno_ = cesta;
  } else {
    slozka_ = lomitko == 0 ? "/" : cesta.substr(0, lomitko);
    jmeno_ = cesta.substr(lomitko + 1);
  }
}

// Opens the folder; 0, or the error code. A folder that can be written but
// not read is opened only to be named in the calls, and can't be synced.
int Ukladani::otevri_slozku() {
  const int cteny = opakuj([&] {
    return ::open(slozka_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (cteny >= 0) {
    adresar_ = Deskriptor(cteny);
    adresar_cteny_ = true;
    return 0;
  }
  if (errno != EACCES) return errno;
#ifdef O_PATH
  const int pojmenovany = opakuj([&] {
    return ::open(slozka_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  });
  if (pojmenovany >= 0) {
    adresar_ = Deskriptor(pojmenovany);
    return 0;
  }
#endif
  return errno;
}

int Ukladani::otevri(const std::string& jmeno, int priznaky) {
  return opakuj(
      [&] { return ::openat(*adresar_, jmeno.c_str(), priznaky, 0666); });
}

// Makes the name just given to the file `fd` survive a power loss; the
// error code, or 0. Where the folder could not be opened to be read, the
// file is synced again: its link count has changed, and a journalling file
// system commits the new entry with it. A file system that can't sync
// folders at all says EINVAL.
int Ukladani::synchronizuj_jmeno(int fd) {
  if (!adresar_cteny_) return synchronizuj(fd) ? 0 : errno;
  return synchronizuj(*adresar_) || errno == EINVAL ? 0 : errno;
}

// Once the file `fd` has its name: the name is synced and the file closed.
// The sheet is whole under its name now, and nothing there is ever removed
// again, whatever fails: another file may have been renamed onto the name
// meanwhile. A close after both syncs is no failure: the descriptor is gone
// either way, and the syncs said that the data and the name are on the
// disk. A failure says what is there; `zbytek` is what stayed besides.
Vysledek Ukladani::dokonci(Deskriptor* fd, Zbytek zbytek) {
  const int kod = synchronizuj_jmeno(**fd);
  fd->zavri();
  if (kod == 0 && !zbytek.docasny) return ulozeno;
  zbytek.pod_jmenem =
      kod == 0 ? PodJmenem::cela_postava : PodJmenem::nesynchronizovano;
  return selhani(kod, zbytek);
}

// A hidden name in the folder that nothing has, most likely: ".<name>.<a
// random number>.tmp".
std::string Ukladani::nahodny_skryty_nazev() {
  const std::uint64_t cislo = std::uint64_t{nahoda_()} << 32 | nahoda_();
  return docasny_nazev(jmeno_, cislo, "/");
}

// Removes the hidden file; one already gone is no leftover. Where it can't
// be removed, records in `zbytek` that it stayed.
void Ukladani::smaz_docasny(Zbytek* zbytek) {
  if (opakuj([&] { return ::unlinkat(*adresar_, docasny_.c_str(), 0); }) == 0 ||
      errno == ENOENT)
    return;
  zbytek->docasny = true;
  if (zbytek->chyba == 0) zbytek->chyba = errno;
}

// Removes the incomplete file `fd` made under the name, and nothing else: a
// file renamed onto the name meanwhile is someone else's and stays. The name
// is first taken aside to a hidden one, so that what is checked is what is
// removed; anything else gets its name back. Where the file system can't
// rename without replacing, the name is checked, then removed, and a rename
// between the two can't be ruled out.
void Ukladani::smaz_neuplny(int fd, Zbytek* zbytek) {
#ifdef RENAME_NOREPLACE
  docasny_ = nahodny_skryty_nazev();
  const int stranou = opakuj([&] {
    return ::renameat2(*adresar_, jmeno_.c_str(), *adresar_, docasny_.c_str(),
                       RENAME_NOREPLACE);
  });
  if (stranou != 0 && errno == ENOENT) return;
  if (stranou == 0) {
    if (je_to(*adresar_, docasny_, fd)) {
      smaz_docasny(zbytek);
      return;
    }
    zbytek->pod_jmenem = PodJmenem::cizi_soubor;
    if (opakuj([&] {
          return ::renameat2(*adresar_, docasny_.c_str(), *adresar_,
                             jmeno_.c_str(), RENAME_NOREPLACE);
        }) != 0) {
      // Yet another file came to the name: this one stays aside.
      zbytek->docasny = true;
      if (zbytek->chyba == 0) zbytek->chyba = errno;
    }
    return;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    zbytek->pod_jmenem = PodJmenem::neuplny_soubor;
    if (zbytek->chyba == 0) zbytek->chyba = errno;
    return;
  }
#endif
  struct stat tam {};
  if (::fstatat(*adresar_, jmeno_.c_str(), &tam, AT_SYMLINK_NOFOLLOW) != 0 &&
      errno == ENOENT)
    return;
  if (!je_to(*adresar_, jmeno_, fd)) {
    zbytek->pod_jmenem = PodJmenem::cizi_soubor;
    return;
  }
  if (opakuj([&] { return ::unlinkat(*adresar_, jmeno_.c_str(), 0); }) == 0 ||
      errno == ENOENT)
    return;
  zbytek->pod_jmenem = PodJmenem::neuplny_soubor;
  if (zbytek->chyba == 0) zbytek->chyba = errno;
}

// An unnamed file in the folder, linked to its name once it is on the disk.
// It vanishes with the process should anything end it before.
Vysledek Ukladani::bez_jmena() {
#ifdef O_TMPFILE
  // The link is made through /proc; without it, another way is taken.
  if (opakuj([] { return ::access("/proc/self/fd", X_OK); }) != 0) return nejde;
  Deskriptor fd(otevri(".", O_TMPFILE | O_WRONLY | O_CLOEXEC));
  if (!fd.platny()) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return nejde;
    return nevytvoreno(errno);
  }
  std::array<char, 32> odkaz{};
  std::snprintf(odkaz.data(), odkaz.size(), "/proc/self/fd/%d", *fd);
  int kod = zapis_na_disk(*fd, obsah_);
  if (kod == 0 && opakuj([&] {
                    return ::linkat(AT_FDCWD, odkaz.data(), *adresar_,
                                    jmeno_.c_str(), AT_SYMLINK_FOLLOW);
                  }) != 0)
    kod = errno;
  if (kod == 0) return dokonci(&fd);
  // linkat never replaces what is there.
  return kod == EEXIST ? obsazeno : selhani(kod);
#else
  return nejde;
#endif
}

// A hidden temporary file, given the final name by a link or a rename that
// never replaces anything, then removed.
Vysledek Ukladani::pres_docasny() {
  Deskriptor fd;
  for (int pokus = 0; !fd.platny() && pokus < 100; ++pokus) {
    docasny_ = nahodny_skryty_nazev();
    fd = Deskriptor(otevri(docasny_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC));
    if (fd.platny() || errno == EEXIST) continue;
    // The temporary name is longer than the final one, which may yet fit.
    if (errno == ENAMETOOLONG) return nejde;
    return nevytvoreno(errno);
  }
  if (!fd.platny()) return nevytvoreno(EEXIST);
  int kod = zapis_na_disk(*fd, obsah_);
  if (kod == 0 && opakuj([&] {
                    return ::linkat(*adresar_, docasny_.c_str(), *adresar_,
                                    jmeno_.c_str(), 0);
                  }) == 0) {
    Zbytek zbytek;
    smaz_docasny(&zbytek);
    return dokonci(&fd, zbytek);
  }
  if (kod == 0) kod = errno;
#ifdef RENAME_NOREPLACE
  // FAT has no hard links, but can rename without replacing.
  if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS) {
    if (opakuj([&] {
          return ::renameat2(*adresar_, docasny_.c_str(), *adresar_,
                             jmeno_.c_str(), RENAME_NOREPLACE);
        }) == 0)
      return dokonci(&fd);
    kod = errno;
    if (kod == EINVAL || kod == ENOSYS) kod = EOPNOTSUPP;
  }
#endif
  fd.zavri();
  Zbytek zbytek;
  smaz_docasny(&zbytek);
  const bool jinak =
      kod == EEXIST || kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS;
  // A temporary file left behind is a failure, whatever else happened.
  if (zbytek.docasny) return selhani(jinak ? 0 : kod, zbytek);
  if (kod == EEXIST) return obsazeno;
  return jinak ? nejde : selhani(kod);
}

// The last resort: the file is created under its name and written there.
Vysledek Ukladani::primo() {
  Deskriptor fd(otevri(jmeno_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC));
  if (!fd.platny()) return errno == EEXIST ? obsazeno : nevytvoreno(errno);
  const int kod = zapis_na_disk(*fd, obsah_);
  if (kod == 0) return dokonci(&fd);
  Zbytek zbytek;
  smaz_neuplny(*fd, &zbytek);
  return selhani(kod, zbytek);
}

Ulozeni Ukladani::proved() {
  if (const int kod = otevri_slozku(); kod != 0) {
    // A folder missing on the way, or no descriptor or memory to open it,
    // fails the creation; elsewhere whether anything is at the path can't
    // be told.
    if (kod == ENOENT || kod == ENOTDIR || kod == EMFILE || kod == ENFILE ||
        kod == ENOMEM)
      throw std::runtime_error(zprava(nevytvoreno(kod)));
    selhalo(kod, "nelze zjistit, zda existuje " + cesta_);
  }
  // Anything at the name, a symbolic link whose target is missing among it,
  // is asked again for, before any creation.
  struct stat udaje {};
  if (opakuj([&] {
        return ::fstatat(*adresar_, jmeno_.c_str(), &udaje,
                         AT_SYMLINK_NOFOLLOW);
      }) == 0)
    return Ulozeni::obsazeno;
  if (errno != ENOENT) selhalo(errno, "nelze zjistit, zda existuje " + cesta_);
  // Nothing between a creation and the removal of what failed may allocate,
  // so that running out of memory can't leave a file behind.
  docasny_.reserve(jmeno_.size() + 32);
  Vysledek vysledek = bez_jmena();
  if (vysledek.stav == Vysledek::Stav::nejde) vysledek = pres_docasny();
  if (vysledek.stav == Vysledek::Stav::nejde) vysledek = primo();
  // What was removed on the way stays removed, as far as the folder can be
  // synced, before an interrupt held back meanwhile ends the program.
  if (vysledek.stav != Vysledek::Stav::ulozeno && adresar_cteny_)
    synchronizuj(*adresar_);
  switch (vysledek.stav) {
    case Vysledek::Stav::ulozeno:
      return Ulozeni::ulozeno;
    case Vysledek::Stav::obsazeno:
      return Ulozeni::obsazeno;
    case Vysledek::Stav::dal:
    case Vysledek::Stav::nejde:
    case Vysledek::Stav::selhalo:
      break;
  }
  throw std::runtime_error(zprava(vysledek));
}

// Names what failed, and exactly what the failure left on the disk; the
// hidden file by its path, as the user named its folder.
std::string Ukladani::zprava(const Vysledek& vysledek) const {
  auto duvod = [](int kod) { return duvod_chyby(kod); };
  if (vysledek.pri_vytvoreni)
    return "nelze vytvořit " + cesta_ + ": " + duvod(vysledek.chyba);
  const Zbytek& zbytek = vysledek.zbytek;
  const std::string skryty =
      zbytek.docasny
          ? cesta_.substr(0, cesta_.size() - jmeno_.size()) + docasny_
          : "";
  return zprava_o_selhani(
      cesta_, vysledek.chyba != 0 ? duvod(vysledek.chyba) : "",
      zbytek.pod_jmenem, skryty, zbytek.chyba != 0 ? duvod(zbytek.chyba) : "");
}

}  // namespace

const std::string_view konec_radku = "\n";
const std::string_view oddelovace_slozek = "/";

Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos)
    throw std::runtime_error("nelze vytvořit soubor: název obsahuje znak NUL");
  return Ukladani(cesta, obsah).proved();
}

std::string domovska_slozka() {
  const char* domov = std::getenv("HOME");
  return domov != nullptr ? domov : "";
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
