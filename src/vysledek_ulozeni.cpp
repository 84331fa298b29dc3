#include "vysledek_ulozeni.h"

#include <string>

std::string zprava_o_selhani(std::string_view cesta, std::string_view proc,
                             PodJmenem pod_jmenem, std::string_view docasny,
                             std::string_view proc_zbytku) {
  std::string zprava;
  const bool ulozena = pod_jmenem == PodJmenem::cela_postava ||
                       pod_jmenem == PodJmenem::nesynchronizovano;
  if (ulozena) {
    zprava.append("postava je celá uložena v ").append(cesta);
    if (pod_jmenem == PodJmenem::nesynchronizovano)
      zprava.append(", ale název nemusí přežít výpadek napájení: ")
          .append(proc);
  } else if (!proc.empty()) {
    zprava.append("nelze zapsat ").append(cesta).append(": ").append(proc);
  }
  std::string zustalo;
  if (pod_jmenem == PodJmenem::neuplny_soubor)
    zustalo.append("neúplný soubor ").append(cesta);
  if (!docasny.empty()) zustalo.append("dočasný soubor ").append(docasny);
  if (!zustalo.empty())
    zustalo.append(" zůstal na disku, nelze ho smazat: ").append(proc_zbytku);
  if (pod_jmenem == PodJmenem::cizi_soubor) {
    zustalo.append(cesta).append(
        " mezitím nahradil jiný soubor, který zůstal, jak byl");
  }
  if (zustalo.empty()) return zprava;
  if (zprava.empty()) return zustalo;
  const bool jen_docasny = pod_jmenem == PodJmenem::cela_postava;
  return zprava + (jen_docasny ? ", ale " : "; ") + zustalo;
}
