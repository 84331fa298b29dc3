#include <csignal>

#include "preruseni.h"

namespace {

// The signal mask before the first hold, and how many holds live.
sigset_t puvodni_maska;
int zadrzeni = 0;

}  // namespace

ZadrzenaPreruseni::ZadrzenaPreruseni() {
  if (zadrzeni++ > 0) return;
  sigset_t preruseni;
  sigemptyset(&preruseni);
  sigaddset(&preruseni, SIGINT);
  sigaddset(&preruseni, SIGTERM);
  sigaddset(&preruseni, SIGHUP);
  sigprocmask(SIG_BLOCK, &preruseni, &puvodni_maska);
}

ZadrzenaPreruseni::~ZadrzenaPreruseni() {
  if (--zadrzeni == 0) sigprocmask(SIG_SETMASK, &puvodni_maska, nullptr);
}
