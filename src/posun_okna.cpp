#include "posun_okna.h"

#include <algorithm>

std::size_t posun_okna(const PolohaKurzoru& poloha, std::size_t okno,
                       std::size_t posun, bool nove_okno) {
  const std::size_t sloupec = poloha.sloupec;
  const std::size_t celkem = poloha.celkem;
  const std::size_t pod_kurzorem = poloha.pod_kurzorem;
  if (nove_okno && celkem + 1 > okno)
    posun = std::min(posun, celkem + 1 - okno);
  const bool znacky = okno >= nejmin_pro_znacky;
  // Where a jump may leave the cursor in the row: past the first column's
  // sign and the step before the cursor, and with its character within the
  // row; the character whole first, where the window is too narrow for all.
  const std::size_t nejmene = znacky ? 1 + poloha.pred_kurzorem : 1;
  const std::size_t nejvice = okno > pod_kurzorem ? okno - pod_kurzorem : 0;
  auto v_mezich = [&](std::size_t zpet) {
    return std::min(std::max(zpet, nejmene), nejvice);
  };
  if (celkem < okno) return 0;
  if (sloupec < posun || (posun > 0 && sloupec < posun + nejmene)) {
    // At or past the left edge, with text hidden before the cursor, so that
    // what comes before the cursor shows beside the sign.
    const std::size_t zpet = v_mezich(okno / 3);
    return sloupec + pod_kurzorem <= okno || sloupec < zpet ? 0
                                                            : sloupec - zpet;
  }
  if (sloupec + pod_kurzorem + (znacky && celkem > posun + okno ? 1 : 0) >
      posun + okno) {
    // Past the right edge: typing on writes just what is typed for a third
    // of the window.
    return sloupec - v_mezich((okno - pod_kurzorem) * 2 / 3);
  }
  return posun;
}
