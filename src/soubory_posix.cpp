#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "duvod_chyby.h"
#include "slozka_ulozeni.h"
#include "soubory.h"
#include "spolecne_posix.h"
#include "ukladani.h"
#include "vysledek_ulozeni.h"

namespace {

// Makes `volani`, a call that returns -1 on a failure, again for as long as
// a signal interrupts it (EINTR).
template <typename Volani>
auto opakuj(Volani volani) {
  decltype(volani()) vysledek = 0;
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
  // Closes it now. On Linux the descriptor is gone whatever close says, so
  // it is never closed again.
  void zavri() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Puts what was written to `fd` on the disk. On macOS only F_FULLFSYNC gets
// it past the disk's own cache; where that is refused, fsync is the best
// there is.
bool synchronizuj_soubor(int fd) {
#ifdef F_FULLFSYNC
  if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// What a call that failed came to: errno as the system's code.
Vysledek chyba() { return {Stav::chyba, static_cast<KodChyby>(errno)}; }
Vysledek s_kodem(Stav stav) { return {stav, static_cast<KodChyby>(errno)}; }
constexpr Vysledek hotovo{};

// Whether a link failed for `kod` because the folder has no hard links, as
// FAT has none.
bool bez_odkazu(int kod) {
  return kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS;
}

// The folder of a save, opened once: every call is made relative to it, so
// that a folder renamed or a link pointed elsewhere meanwhile changes
// nothing.
class SlozkaPosix final : public SlozkaUlozeni {
 public:
  explicit SlozkaPosix(std::string slozka) : slozka_(std::move(slozka)) {}

  Vysledek otevri() override;
  Vysledek volno(const std::string& nazev) override;
  Vysledek vytvor_bez_jmena() override;
  Vysledek vytvor(const std::string& nazev) override;
  Vysledek zapis(std::string_view obsah) override;
  Vysledek pojmenuj_otevreny(const std::string& nazev) override;
  Vysledek propoj(const std::string& z, const std::string& na) override;
  Vysledek prejmenuj(const std::string& z, const std::string& na) override;
  Vysledek je_nas(const std::string& nazev) override;
  Vysledek smaz(const std::string& nazev) override;
  Vysledek synchronizuj_jmeno() override;
  Vysledek synchronizuj() override;
  void zavri() override { soubor_.zavri(); }

 private:
  Vysledek podle_identity(const struct stat& tam);

  const std::string slozka_;
  Deskriptor adresar_;
  bool cteny_ = false;  // whether it was opened to be read and synced
  Deskriptor soubor_;
  std::string_view zapsano_;  // what the writes to it took
};

// A folder that can be written but not read is opened only to be named in
// the calls, and can't be synced.
Vysledek SlozkaPosix::otevri() {
  const int cteny = opakuj([&] {
    return ::open(slozka_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (cteny >= 0) {
    adresar_ = Deskriptor(cteny);
    cteny_ = true;
    return hotovo;
  }
  if (errno != EACCES) return chyba();
#ifdef O_PATH
  const int pojmenovany = opakuj([&] {
    return ::open(slozka_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  });
  if (pojmenovany >= 0) {
    adresar_ = Deskriptor(pojmenovany);
    return hotovo;
  }
#endif
  return chyba();
}

Vysledek SlozkaPosix::volno(const std::string& nazev) {
  struct stat udaje {};
  if (opakuj([&] {
        return ::fstatat(*adresar_, nazev.c_str(), &udaje, AT_SYMLINK_NOFOLLOW);
      }) == 0)
    return {Stav::obsazeno, EEXIST};
  return errno == ENOENT ? s_kodem(Stav::nic) : chyba();
}

Vysledek SlozkaPosix::vytvor_bez_jmena() {
#ifdef O_TMPFILE
  // Such a file is named through /proc; without it, another way is taken.
  if (opakuj([] { return ::access("/proc/self/fd", X_OK); }) != 0)
    return s_kodem(Stav::nejde);
  zapsano_ = {};
  soubor_ = Deskriptor(opakuj([&] {
    return ::openat(*adresar_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  }));
  if (soubor_.platny()) return hotovo;
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
    return s_kodem(Stav::nejde);
  return chyba();
#else
  return {Stav::nejde, ENOSYS};
#endif
}

Vysledek SlozkaPosix::vytvor(const std::string& nazev) {
  zapsano_ = {};
  soubor_ = Deskriptor(opakuj([&] {
    return ::openat(*adresar_, nazev.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }));
  if (soubor_.platny()) return hotovo;
  if (errno == EEXIST) return s_kodem(Stav::obsazeno);
  if (errno == ENAMETOOLONG) return s_kodem(Stav::nejde);
  return chyba();
}

Vysledek SlozkaPosix::zapis(std::string_view obsah) {
  std::size_t zapsano = 0;
  const int kod = zapis_vse(*soubor_, obsah, &zapsano);
  zapsano_ = obsah.substr(0, zapsano);
  if (kod != 0) return {Stav::chyba, static_cast<KodChyby>(kod)};
  return synchronizuj_soubor(*soubor_) ? hotovo : chyba();
}

// Through /proc, which names the open file itself; linkat never replaces
// what is at the name.
Vysledek SlozkaPosix::pojmenuj_otevreny(const std::string& nazev) {
#ifdef __linux__
  if (opakuj([] { return ::access("/proc/self/fd", X_OK); }) != 0)
    return s_kodem(Stav::nejde);
  std::array<char, 32> odkaz{};
  std::snprintf(odkaz.data(), odkaz.size(), "/proc/self/fd/%d", *soubor_);
  if (opakuj([&] {
        return ::linkat(AT_FDCWD, odkaz.data(), *adresar_, nazev.c_str(),
                        AT_SYMLINK_FOLLOW);
      }) == 0)
    return hotovo;
  if (errno == EEXIST) return s_kodem(Stav::obsazeno);
  if (bez_odkazu(errno)) return s_kodem(Stav::nejde);
  return chyba();
#else
  (void)nazev;
  return {Stav::nejde, ENOSYS};
#endif
}

Vysledek SlozkaPosix::propoj(const std::string& z, const std::string& na) {
  if (opakuj([&] {
        return ::linkat(*adresar_, z.c_str(), *adresar_, na.c_str(), 0);
      }) == 0)
    return hotovo;
  if (errno == EEXIST) return s_kodem(Stav::obsazeno);
  if (errno == ENOENT) return s_kodem(Stav::nic);
  if (bez_odkazu(errno)) return s_kodem(Stav::nejde);
  return chyba();
}

Vysledek SlozkaPosix::prejmenuj(const std::string& z, const std::string& na) {
#ifdef RENAME_NOREPLACE
  if (opakuj([&] {
        return ::renameat2(*adresar_, z.c_str(), *adresar_, na.c_str(),
                           RENAME_NOREPLACE);
      }) == 0)
    return hotovo;
  if (errno == EEXIST) return s_kodem(Stav::obsazeno);
  if (errno == ENOENT) return s_kodem(Stav::nic);
  // eCryptfs takes shorter names than others: the hidden one, longer than
  // the player's, may not fit where the player's does.
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
      errno == ENAMETOOLONG)
    return s_kodem(Stav::nejde);
  return chyba();
#else
  (void)z;
  (void)na;
  return {Stav::nejde, ENOSYS};
#endif
}

// The entry is the save's file where it holds just the bytes the save
// wrote to it: a file system served by path (sshfs, rclone) reports for a
// name the identity of its own node for that path, whatever file is there,
// and may keep a size it has seen. Read through the name, a link not
// followed, and never a device or a pipe; one that the player may not read
// (a umask without the owner's read right) is told by its identity, as
// nothing else is left.
Vysledek SlozkaPosix::je_nas(const std::string& nazev) {
  struct stat tam {};
  if (opakuj([&] {
        return ::fstatat(*adresar_, nazev.c_str(), &tam, AT_SYMLINK_NOFOLLOW);
      }) != 0)
    return errno == ENOENT ? s_kodem(Stav::nic) : chyba();
  if (!S_ISREG(tam.st_mode)) return {Stav::obsazeno, EEXIST};
  const Deskriptor cteny(opakuj([&] {
    return ::openat(*adresar_, nazev.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }));
  if (!cteny.platny()) {
    if (errno == ENOENT) return s_kodem(Stav::nic);
    if (errno == ELOOP) return {Stav::obsazeno, EEXIST};
    return errno == EACCES ? podle_identity(tam) : chyba();
  }
  // What was opened is what was looked at, or is another file.
  if (opakuj([&] { return ::fstat(*cteny, &tam); }) != 0) return chyba();
  if (!S_ISREG(tam.st_mode)) return {Stav::obsazeno, EEXIST};
  std::array<char, 4096> kus{};
  std::size_t precteno = 0;
  for (;;) {
    const ssize_t n =
        opakuj([&] { return ::read(*cteny, kus.data(), kus.size()); });
    if (n < 0) return chyba();
    if (n == 0) break;
    const std::string_view cast(kus.data(), static_cast<std::size_t>(n));
    if (zapsano_.substr(std::min(precteno, zapsano_.size()), cast.size()) !=
        cast)
      return {Stav::obsazeno, EEXIST};
    precteno += cast.size();
  }
  return precteno == zapsano_.size() ? hotovo
                                     : Vysledek{Stav::obsazeno, EEXIST};
}

Vysledek SlozkaPosix::podle_identity(const struct stat& tam) {
  struct stat nas {};
  if (opakuj([&] { return ::fstat(*soubor_, &nas); }) != 0) return chyba();
  if (tam.st_dev == nas.st_dev && tam.st_ino == nas.st_ino) return hotovo;
  return {Stav::obsazeno, EEXIST};
}

Vysledek SlozkaPosix::smaz(const std::string& nazev) {
  if (opakuj([&] { return ::unlinkat(*adresar_, nazev.c_str(), 0); }) == 0)
    return hotovo;
  return errno == ENOENT ? s_kodem(Stav::nic) : chyba();
}

// Where the folder could not be opened to be read, the file is synced
// again: its link count has changed, and a journalling file system commits
// the new entry with it.
Vysledek SlozkaPosix::synchronizuj_jmeno() {
  if (!cteny_) return synchronizuj_soubor(*soubor_) ? hotovo : chyba();
  const Vysledek vysledek = synchronizuj();
  return vysledek.stav == Stav::nejde ? hotovo : vysledek;
}

// A file system that can't sync folders at all says EINVAL. One that could
// not be read could not be opened to be synced either.
Vysledek SlozkaPosix::synchronizuj() {
  if (!cteny_) return {Stav::chyba, EACCES};
  if (synchronizuj_soubor(*adresar_)) return hotovo;
  return errno == EINVAL ? s_kodem(Stav::nejde) : chyba();
}

std::uint64_t nahodne_cislo(std::random_device* nahoda) {
  return std::uint64_t{(*nahoda)()} << 32 | (*nahoda)();
}

}  // namespace

const std::string_view konec_radku = "\n";
const std::string_view oddelovace_slozek = "/";

Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos)
    throw std::runtime_error(
        "postavu nelze uložit: název souboru obsahuje znak NUL; postava "
        "nebyla uložena.");
  const std::size_t lomitko = cesta.rfind('/');
  std::string slozka = ".";
  if (lomitko != std::string::npos)
    slozka = lomitko == 0 ? "/" : cesta.substr(0, lomitko);
  SlozkaPosix slozka_ulozeni(std::move(slozka));
  std::random_device nahoda;
  Ukladani ukladani(
      &slozka_ulozeni,
      lomitko == std::string::npos ? cesta : cesta.substr(lomitko + 1),
      [&nahoda] { return nahodne_cislo(&nahoda); });
  // Copied now, so that a failure is said without allocating.
  std::string hlaseni_cesta = cesta;
  if (const auto ulozeni = ukladani.proved(obsah)) return *ulozeni;
  throw ukladani.selhani_ulozeni(std::move(hlaseni_cesta), duvod_chyby_ulozeni);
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
