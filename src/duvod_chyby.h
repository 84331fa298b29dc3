#ifndef POSTAVY_DUVOD_CHYBY_H_
#define POSTAVY_DUVOD_CHYBY_H_

#include <string>
#include <string_view>

#include "vysledek_ulozeni.h"

// Why a call failed, for the error code `kod` (an errno value), in Czech for
// every code a POSIX system or Linux names; takes no locale, and allocates
// nothing: the words of a code no system names are made in `*misto`.
std::string_view duvod_chyby(int kod, MistoDuvodu* misto);
std::string duvod_chyby(int kod);

// Why a step of a save failed, for an errno value: as duvod_chyby(), but a
// missing entry said as what the step can miss.
std::string_view duvod_chyby_ulozeni(const Chyba& chyba, MistoDuvodu* misto);

#endif  // POSTAVY_DUVOD_CHYBY_H_
