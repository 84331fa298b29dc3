#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platforma.h"

namespace {

[[noreturn]] void selhalo(int kod, const std::string& co) {
  throw std::system_error(kod, std::generic_category(), co);
}

// Whether a call on `fd` that failed may be tried again: it was interrupted,
// or `fd` was left non-blocking by another program and now is ready for
// `udalost` again.
bool zkus_znovu(int fd, short udalost) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd cekani{fd, udalost, 0};
  while (::poll(&cekani, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// write() may take less than it was given, or be interrupted.
bool zapis_vse(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t zapsano = ::write(fd, data.data(), data.size());
    if (zapsano < 0) {
      if (zkus_znovu(fd, POLLOUT)) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(zapsano));
  }
  return true;
}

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

// Makes a new entry in `cesta` survive a power loss. Some file systems refuse
// to open or sync a folder; the file itself is synced already, so that is no
// failure.
void synchronizuj_slozku(const std::string& cesta) {
  int fd = ::open(cesta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes, syncs and closes the new file `fd`; the error code of the first
// step that failed, or 0.
int dokonci(int fd, std::string_view obsah) {
  int chyba = 0;
  if (!zapis_vse(fd, obsah)) {
    chyba = errno;
  } else {
    while (::fsync(fd) != 0) {
      if (errno != EINTR) {
        chyba = errno;
        break;
      }
    }
  }
  if (::close(fd) != 0 && chyba == 0) chyba = errno;
  return chyba;
}

}  // namespace

void priprav_proces() { ::signal(SIGXFSZ, SIG_IGN); }

const std::string_view konec_radku = "\n";

std::size_t cti_vstup(char* data, std::size_t n) {
  for (;;) {
    ssize_t precteno = ::read(STDIN_FILENO, data, n);
    if (precteno >= 0) return static_cast<std::size_t>(precteno);
    if (!zkus_znovu(STDIN_FILENO, POLLIN))
      selhalo(errno, "nelze číst standardní vstup");
  }
}

void pis_vystup(std::string_view data) {
  if (!zapis_vse(STDOUT_FILENO, data))
    selhalo(errno, "nelze zapisovat na standardní výstup");
}

void pis_chybu(std::string_view data) { zapis_vse(STDERR_FILENO, data); }

bool na_terminalu() {
  return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

void vrat_vstup(std::size_t n) {
  struct stat udaje;
  if (n == 0 || ::fstat(STDIN_FILENO, &udaje) != 0 || !S_ISREG(udaje.st_mode))
    return;
  ::lseek(STDIN_FILENO, -static_cast<off_t>(n), SEEK_CUR);
}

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
  // Nothing between the creation and the removal of a failed file may
  // allocate, so that running out of memory can't leave it behind.
  const std::string kam = slozka(cesta);
  int chyba = 0;
  int chyba_mazani = 0;
  {
    ZadrzenaPreruseni zadrzena;
    int fd =
        ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return false;
      selhalo(errno, "nelze vytvořit " + cesta);
    }
    chyba = dokonci(fd, obsah);
    if (chyba != 0 && ::unlink(cesta.c_str()) != 0) chyba_mazani = errno;
  }
  if (chyba != 0) {
    std::string co =
        "nelze zapsat " + cesta + ": " + std::generic_category().message(chyba);
    if (chyba_mazani != 0)
      co += "; neúplný soubor " + cesta +
            " zůstal na disku, nelze ho smazat: " +
            std::generic_category().message(chyba_mazani);
    throw std::runtime_error(co);
  }
  synchronizuj_slozku(kam);
  return true;
}
