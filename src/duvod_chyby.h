#ifndef POSTAVY_DUVOD_CHYBY_H_
#define POSTAVY_DUVOD_CHYBY_H_

#include <string>

#include "vysledek_ulozeni.h"

// Why a call failed, for the error code `kod` (an errno value), in Czech for
// every code a POSIX system or Linux names; takes no locale.
std::string duvod_chyby(int kod);

// Why a step of a save failed, for an errno value: as duvod_chyby(), but a
// missing entry said as what the step can miss.
std::string duvod_chyby_ulozeni(const Chyba& chyba);

#endif  // POSTAVY_DUVOD_CHYBY_H_
