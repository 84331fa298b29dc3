#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "proces.h"
#include "spolecne_posix.h"

// A file-size limit makes a write fail with EFBIG instead of killing the
// program, and a pipe whose reader has gone with EPIPE; the save or the
// dialogue then reports it.
void priprav_proces() {
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

// A terminal's window is the terminal's own, and stays when the program ends.
void pred_koncem(int stav, std::size_t nepouzito) {
  struct stat udaje;
  if (stav != 0 || nepouzito == 0 || ::fstat(STDIN_FILENO, &udaje) != 0 ||
      !S_ISREG(udaje.st_mode))
    return;
  ::lseek(STDIN_FILENO, -static_cast<off_t>(nepouzito), SEEK_CUR);
}

std::size_t cti_vstup(char* data, std::size_t n) {
  for (;;) {
    ssize_t precteno = ::read(STDIN_FILENO, data, n);
    if (precteno >= 0) return static_cast<std::size_t>(precteno);
    if (!zkus_znovu(STDIN_FILENO, POLLIN))
      selhalo(errno, "nelze číst standardní vstup");
  }
}

void pis_vystup(std::string_view data) {
  if (const int kod = zapis_vse(STDOUT_FILENO, data))
    selhalo(kod, "nelze zapisovat na standardní výstup");
}

void pis_chybu(std::string_view data) { zapis_vse(STDERR_FILENO, data); }

bool na_terminalu() {
  return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}
