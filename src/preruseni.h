#ifndef POSTAVY_PRERUSENI_H_
#define POSTAVY_PRERUSENI_H_

// Interrupts by the user (SIGINT, SIGTERM and SIGHUP; Ctrl+C and the closing
// of the console on Windows) are held back while a ZadrzenaPreruseni lives;
// one that arrived meanwhile takes effect once the last of them ends. The
// dialogue holds them over a save and over the line that says how it
// failed, so that no interrupt cuts either short.
class ZadrzenaPreruseni {
 public:
  ZadrzenaPreruseni();
  ~ZadrzenaPreruseni();
  ZadrzenaPreruseni(const ZadrzenaPreruseni&) = delete;
  ZadrzenaPreruseni& operator=(const ZadrzenaPreruseni&) = delete;
};

#endif  // POSTAVY_PRERUSENI_H_
