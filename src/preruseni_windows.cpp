#include "preruseni.h"
#include "spolecne_windows.h"

namespace {

// Held by the holds, and taken for good by the handler of Ctrl+C, which
// runs on a thread of its own and so waits for the last hold to end.
SRWLOCK zamek = SRWLOCK_INIT;
int zadrzeni = 0;

}  // namespace

ZadrzenaPreruseni::ZadrzenaPreruseni() {
  if (zadrzeni++ == 0) AcquireSRWLockExclusive(&zamek);
}

ZadrzenaPreruseni::~ZadrzenaPreruseni() {
  if (--zadrzeni == 0) ReleaseSRWLockExclusive(&zamek);
}

void pockej_na_zadrzena_preruseni() { AcquireSRWLockExclusive(&zamek); }
