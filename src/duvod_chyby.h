#ifndef POSTAVY_DUVOD_CHYBY_H_
#define POSTAVY_DUVOD_CHYBY_H_

#include <string>

// Why a call failed, for the error code `kod` (an errno value): in Czech for
// the failures a player meets, in the C library's words for the rest. Takes
// no locale.
std::string duvod_chyby(int kod);

#endif  // POSTAVY_DUVOD_CHYBY_H_
