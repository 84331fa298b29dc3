#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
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

// The signals that end the program when the user interrupts it, held back
// while this lives; one that arrived meanwhile takes effect at its end.
class ZadrzenaPreruseni {
 public:
  ZadrzenaPreruseni() {
    sigset_t preruseni;
    sigemptyset(&preruseni);
    sigaddset(&preruseni, SIGINT);
    sigaddset(&preruseni, SIGTERM);
    sigaddset(&preruseni, SIGHUP);
    sigprocmask(SIG_BLOCK, &preruseni, &puvodni_);
  }
  ~ZadrzenaPreruseni() { sigprocmask(SIG_SETMASK, &puvodni_, nullptr); }
  ZadrzenaPreruseni(const ZadrzenaPreruseni&) = delete;
  ZadrzenaPreruseni& operator=(const ZadrzenaPreruseni&) = delete;

 private:
  sigset_t puvodni_;
};

// The folder that holds the entry `cesta`.
std::string slozka(const std::string& cesta) {
  std::size_t lomitko = cesta.rfind('/');
  if (lomitko == std::string::npos) return ".";
  if (lomitko == 0) return "/";
  return cesta.substr(0, lomitko);
}

// Makes a new entry in `cesta`, or the removal of one, survive a power loss.
// Some file systems refuse to open or sync a folder; the file itself is
// synced already, so that is no failure.
void synchronizuj_slozku(const std::string& cesta) {
  int fd = ::open(cesta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

// What one way of saving came to.
enum class Vysledek {
  ulozeno,   // the file is whole under its name
  obsazeno,  // something else took the name first; nothing was left
  nejde,     // the file system can't do it this way; nothing was left
  selhalo,   // a failure, recorded in the Ukladani
};

// One save of a new file. The sheet is written where nobody sees it, synced,
// and only then given its name, so that whatever ends the program, even a
// power cut, the name holds the whole sheet or nothing.
class Ukladani {
 public:
  Ukladani(const std::string& cesta, std::string_view obsah)
      : cesta_(cesta), obsah_(obsah), slozka_(slozka(cesta)) {}

  // False if something is already at the name; throws on a failure.
  bool proved();

 private:
  Vysledek bez_jmena();
  Vysledek pres_docasny();
  Vysledek primo();
  Vysledek nevytvoreno(int kod);
  Vysledek nezapsano(int kod);
  void smaz(const std::string& nazev);

  const std::string& cesta_;
  std::string_view obsah_;
  const std::string slozka_;
  std::string docasny_;
  int chyba_ = 0;
  bool pri_vytvoreni_ = false;
  int chyba_mazani_ = 0;
  const std::string* zustal_ = nullptr;  // a name that could not be removed
};

Vysledek Ukladani::nevytvoreno(int kod) {
  chyba_ = kod;
  pri_vytvoreni_ = true;
  return Vysledek::selhalo;
}

Vysledek Ukladani::nezapsano(int kod) {
  chyba_ = kod;
  return Vysledek::selhalo;
}

void Ukladani::smaz(const std::string& nazev) {
  if (::unlink(nazev.c_str()) == 0 || chyba_mazani_ != 0) return;
  chyba_mazani_ = errno;
  zustal_ = &nazev;
}

// An unnamed file in the folder, linked to its name once it is on the disk.
// It vanishes with the process should anything end it before.
Vysledek Ukladani::bez_jmena() {
#ifdef O_TMPFILE
  // The link is made through /proc; without it, another way is taken.
  if (::access("/proc/self/fd", X_OK) != 0) return Vysledek::nejde;
  int fd = ::open(slozka_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      return Vysledek::nejde;
    return nevytvoreno(errno);
  }
  std::array<char, 32> odkaz{};
  std::snprintf(odkaz.data(), odkaz.size(), "/proc/self/fd/%d", fd);
  int kod = zapis_na_disk(fd, obsah_);
  if (kod == 0 && ::linkat(AT_FDCWD, odkaz.data(), AT_FDCWD, cesta_.c_str(),
                           AT_SYMLINK_FOLLOW) != 0)
    kod = errno;
  if (kod != 0) {
    ::close(fd);
    // linkat never replaces what is there.
    if (kod == EEXIST) return Vysledek::obsazeno;
    return nezapsano(kod);
  }
  if (::close(fd) != 0) {
    kod = errno;
    smaz(cesta_);
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
#else
  return Vysledek::nejde;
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
    fd =
        ::open(docasny_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nevytvoreno(errno);
  }
  if (fd < 0) return nevytvoreno(EEXIST);
  int kod = zapis_na_disk(fd, obsah_);
  if (::close(fd) != 0 && kod == 0) kod = errno;
  if (kod != 0) {
    smaz(docasny_);
    return nezapsano(kod);
  }
  if (::link(docasny_.c_str(), cesta_.c_str()) != 0) {
    kod = errno;
#ifdef RENAME_NOREPLACE
    // FAT has no hard links, but can rename without replacing.
    if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS) {
      if (::renameat2(AT_FDCWD, docasny_.c_str(), AT_FDCWD, cesta_.c_str(),
                      RENAME_NOREPLACE) == 0)
        return Vysledek::ulozeno;
      kod = errno;
      if (kod == EINVAL || kod == ENOSYS) kod = EOPNOTSUPP;
    }
#endif
    smaz(docasny_);
    if (kod == EEXIST) return Vysledek::obsazeno;
    if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS)
      return Vysledek::nejde;
    return nezapsano(kod);
  }
  if (::unlink(docasny_.c_str()) != 0) {
    kod = errno;
    smaz(cesta_);
    if (chyba_mazani_ == 0) {
      chyba_mazani_ = kod;
      zustal_ = &docasny_;
    }
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
}

// The last resort: the file is created under its name and written there.
Vysledek Ukladani::primo() {
  int fd =
      ::open(cesta_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Vysledek::obsazeno;
    return nevytvoreno(errno);
  }
  int kod = zapis_na_disk(fd, obsah_);
  if (::close(fd) != 0 && kod == 0) kod = errno;
  if (kod != 0) {
    smaz(cesta_);
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
}

bool Ukladani::proved() {
  Vysledek vysledek = Vysledek::nejde;
  {
    // Nothing between a creation and the removal of what failed may
    // allocate, so that running out of memory can't leave a file behind.
    ZadrzenaPreruseni zadrzena;
    vysledek = bez_jmena();
    if (vysledek == Vysledek::nejde) vysledek = pres_docasny();
    if (vysledek == Vysledek::nejde) vysledek = primo();
    // Before an interrupt held back meanwhile ends the program.
    synchronizuj_slozku(slozka_);
  }
  if (vysledek != Vysledek::selhalo) return vysledek == Vysledek::ulozeno;
  const std::string duvod = std::generic_category().message(chyba_);
  if (pri_vytvoreni_)
    throw std::runtime_error("nelze vytvořit " + cesta_ + ": " + duvod);
  std::string co = "nelze zapsat " + cesta_ + ": " + duvod;
  if (zustal_ == &cesta_)
    co += "; neúplný soubor " + cesta_ + " zůstal na disku, nelze ho smazat: " +
          std::generic_category().message(chyba_mazani_);
  else if (zustal_ != nullptr)
    co += "; dočasný soubor " + *zustal_ +
          " zůstal na disku, nelze ho smazat: " +
          std::generic_category().message(chyba_mazani_);
  throw std::runtime_error(co);
}

}  // namespace

const std::string_view konec_radku = "\n";
const std::string_view oddelovace_slozek = "/";

std::string_view vada_nazvu(const std::string& cesta) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos) return "název obsahuje znak NUL";
  return {};
}

bool existuje(const std::string& cesta) {
  struct stat udaje;
  if (::lstat(cesta.c_str(), &udaje) == 0) return true;
  // A missing folder on the way is left for the creation to report.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  selhalo(errno, "nelze zjistit, zda existuje " + cesta);
}

bool uloz_novy(const std::string& cesta, std::string_view obsah) {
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
