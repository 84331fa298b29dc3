#include "odpovedi.h"

#include "proces.h"

OdpovediZeVstupu::OdpovediZeVstupu(Vystup* vystup)
    : vystup_(vystup), vstup_(cti_vstup) {}

bool OdpovediZeVstupu::zeptej(const Otazka& otazka, Retezec* odpoved) {
  vystup_->pis(otazka.text);
  vystup_->vyprazdni();
  return vstup_.cti_radek(odpoved);
}
