#include "spolecne_posix.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "duvod_chyby.h"

void selhalo(int kod, const std::string& co) {
  throw std::runtime_error(co + ": " + duvod_chyby(kod));
}

bool zkus_znovu(int fd, short udalost) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  // A regular file is ready for poll whatever it answers, as a FUSE server
  // may answer EAGAIN: waiting would never end.
  const int kod = errno;
  struct stat udaje {};
  const bool soubor = ::fstat(fd, &udaje) == 0 && S_ISREG(udaje.st_mode);
  errno = kod;
  if (soubor) return false;
  pollfd cekani{fd, udalost, 0};
  while (::poll(&cekani, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

int zapis_vse(int fd, std::string_view data, std::size_t* celkem) {
  while (!data.empty()) {
    ssize_t zapsano = ::write(fd, data.data(), data.size());
    if (zapsano < 0) {
      if (zkus_znovu(fd, POLLOUT)) continue;
      return errno;
    }
    // A write that takes nothing (a broken file system) would be tried for
    // ever.
    if (zapsano == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(zapsano));
    if (celkem != nullptr) *celkem += static_cast<std::size_t>(zapsano);
  }
  return 0;
}
