#include "odpovedi.h"
#include "odpovedi_z_terminalu.h"
#include "rezim_terminalu.h"

std::unique_ptr<Odpovedi> otevri_odpovedi(Vystup* vystup) {
  if (editor_na_terminalu())
    return std::make_unique<OdpovediZTerminalu>(vystup);
  return std::make_unique<OdpovediZeVstupu>(vystup);
}
