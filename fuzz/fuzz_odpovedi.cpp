// Feeds any bytes to the reading of answers, as standard input, and makes a
// character of every answer, checking what a user is promised of both.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "kontroly.h"
#include "kostka.h"
#include "po_kusech.h"
#include "postava.h"
#include "text.h"
#include "vstup.h"

namespace {

std::string_view radek_karty(std::string_view karta, int cislo) {
  for (int i = 1; i < cislo; ++i) karta.remove_prefix(karta.find('\n') + 1);
  return karta.substr(0, karta.find('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how the input arrives in pieces, so that line ends,
  // a byte-order mark and characters are split across reads.
  std::size_t kus = data[0] % 16 + 1;
  std::string_view vstup(reinterpret_cast<const char*>(data) + 1, size - 1);
  Vstup odpovedi(po_kusech(vstup, kus));

  zasej_kostky(size);
  Retezec odpoved;
  std::string spojene;
  while (odpovedi.cti_radek(&odpoved)) {
    long znaku = znaku_utf8(odpoved);
    over(znaku >= 0, "an answer is well-formed UTF-8");
    over(!ma_ridici(odpoved, "\t"), "an answer holds no control but tab");
    spojene.append(odpoved).append("\n");

    // As the dialogue makes it: the sheet is made in the answer's storage.
    const std::string jmeno(odpoved);
    const std::string karta(Postava(std::move(odpoved)).karta());
    over(znaku_utf8(karta) >= 0, "the sheet is well-formed UTF-8");
    over(std::count(karta.begin(), karta.end(), '\n') == 15 &&
             karta.back() == '\n',
         "the sheet has fifteen lines");
    over(radek_karty(karta, 2) == jmeno, "line 2 is the name");
    over(radek_karty(karta, 3) == std::string(znaku, '='),
         "the underline has a = for every code point of the name");
  }

  // The repair of text agrees with one that goes a byte at a time, and so
  // does the question whether it needs any.
  std::string opraveny(vstup);
  const std::size_t znaku = oprav_text(opraveny);
  over(opraveny == opraveno_po_bajtech(vstup),
       "text is repaired as a byte-by-byte decoder repairs it");
  over(static_cast<long>(znaku) == znaku_utf8(opraveny),
       "the repair counts the code points it leaves");
  over(potrebuje_opravu(vstup) == (opraveny != vstup),
       "text needs repair exactly where repair changes it");

  // Input that needs no repair comes back line for line.
  bool cista = znaku_utf8(vstup) >= 0 && !ma_ridici(vstup, "\t\n") &&
               vstup.substr(0, 3) != "\xEF\xBB\xBF";
  if (cista) {
    std::string ocekavane(vstup);
    if (!ocekavane.empty() && ocekavane.back() != '\n') ocekavane += '\n';
    over(spojene == ocekavane, "clean input is read back unchanged");
  }
  return 0;
}
