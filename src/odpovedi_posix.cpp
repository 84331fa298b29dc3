#include "odpovedi.h"
#include "rezim_terminalu.h"
#include "terminal.h"

std::unique_ptr<Odpovedi> otevri_odpovedi(Vystup* vystup) {
  if (editor_na_terminalu()) return std::make_unique<Terminal>(vystup);
  return std::make_unique<OdpovediZeVstupu>(vystup);
}
