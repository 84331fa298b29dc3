#include "odpovedi.h"

#include <string>
#include <vector>

#include "doplneni.h"
#include "proces.h"
#include "soubory.h"

OdpovediZeVstupu::OdpovediZeVstupu(Vystup* vystup)
    : vystup_(vystup), vstup_([this](char* data, std::size_t n) {
        if (!doplnovat_) return cti_vstup(data, n);
        // Made for each line the console reads, whose first Tab adds.
        Doplnovac doplnovac = [doplnovani = Doplnovani()](
                                  const std::string& zacatek,
                                  std::vector<std::string>* vypsat) mutable {
          Doplnovani::Krok krok =
              doplnovani.tab(zacatek, polozky_slozky, oddelovace_slozek);
          *vypsat = std::move(krok.vypsat);
          return krok.pridat;
        };
        return cti_vstup(data, n, doplnovac);
      }) {}

bool OdpovediZeVstupu::zeptej(const Otazka& otazka, Retezec* odpoved) {
  vystup_->pis(otazka.text);
  vystup_->vyprazdni();
  doplnovat_ = otazka.druh == DruhOtazky::soubor;
  return vstup_.cti_radek(odpoved);
}
