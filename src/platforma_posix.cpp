#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platforma.h"

namespace {

[[noreturn]] void selhalo(const std::string& co) {
  throw std::system_error(errno, std::generic_category(), co);
}

// write() may take less than it was given, or be interrupted.
bool zapis_vse(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t zapsano = ::write(fd, data.data(), data.size());
    if (zapsano < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(zapsano));
  }
  return true;
}

}  // namespace

const std::string_view konec_radku = "\n";

std::size_t cti_vstup(char* data, std::size_t n) {
  for (;;) {
    ssize_t precteno = ::read(STDIN_FILENO, data, n);
    if (precteno >= 0) return static_cast<std::size_t>(precteno);
    if (errno != EINTR) selhalo("nelze číst standardní vstup");
  }
}

void pis_vystup(std::string_view data) {
  if (!zapis_vse(STDOUT_FILENO, data))
    selhalo("nelze zapisovat na standardní výstup");
}

void pis_chybu(std::string_view data) { zapis_vse(STDERR_FILENO, data); }

bool existuje(const std::string& cesta) {
  struct stat udaje;
  if (::lstat(cesta.c_str(), &udaje) == 0) return true;
  // A missing folder on the way is left for the creation to report.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  selhalo("nelze zjistit, zda existuje " + cesta);
}

Soubor::~Soubor() {
  if (popisovac_ < 0) return;
  ::close(static_cast<int>(popisovac_));
  ::unlink(cesta_.c_str());
}

bool Soubor::vytvor(const std::string& cesta) {
  int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    selhalo("nelze vytvořit " + cesta);
  }
  cesta_ = cesta;
  popisovac_ = fd;
  return true;
}

void Soubor::pis(std::string_view data) {
  if (!zapis_vse(static_cast<int>(popisovac_), data))
    selhalo("nelze zapsat " + cesta_);
}

void Soubor::zavri() {
  int fd = static_cast<int>(popisovac_);
  popisovac_ = -1;
  if (::close(fd) != 0) {
    int chyba = errno;
    ::unlink(cesta_.c_str());
    errno = chyba;
    selhalo("nelze zapsat " + cesta_);
  }
}
