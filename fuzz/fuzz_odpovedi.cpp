// Feeds any bytes to the reading of answers, as standard input, and makes a
// character of every answer, checking what a user is promised of both.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kostka.h"
#include "po_kusech.h"
#include "postava.h"
#include "vstup.h"

namespace {

void over(bool splneno, const char* co) {
  if (splneno) return;
  std::fprintf(stderr, "broken promise: %s\n", co);
  std::abort();
}

// Code points in `text`, or -1 if it is not well-formed UTF-8. Written apart
// from the program's own decoder, so that the two check each other.
long znaku_utf8(std::string_view text) {
  long pocet = 0;
  for (std::size_t i = 0; i < text.size(); ++pocet) {
    auto b = static_cast<unsigned char>(text[i]);
    int delka = b < 0x80       ? 1
                : b >> 5 == 6  ? 2
                : b >> 4 == 14 ? 3
                : b >> 3 == 30 ? 4
                               : 0;
    if (delka == 0 || i + delka > text.size()) return -1;
    std::uint32_t kod = delka == 1 ? b : b & (0x7F >> delka);
    for (int j = 1; j < delka; ++j) {
      auto c = static_cast<unsigned char>(text[i + j]);
      if (c >> 6 != 2) return -1;
      kod = kod << 6 | (c & 0x3F);
    }
    const std::uint32_t nejmensi[] = {0, 0, 0x80, 0x800, 0x10000};
    if (kod < nejmensi[delka] || kod > 0x10FFFF ||
        (kod >= 0xD800 && kod <= 0xDFFF))
      return -1;
    i += delka;
  }
  return pocet;
}

// Whether well-formed UTF-8 `text` holds a control character other than
// those in `dovolene`: C0, DEL or C1 (U+0080 to U+009F, as C2 80 to C2 9F).
bool ma_ridici(std::string_view text, std::string_view dovolene) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 || b == 0x7F) && dovolene.find(text[i]) == std::string::npos)
      return true;
    if (b == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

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
  std::string_view odpoved;
  std::string spojene;
  while (odpovedi.cti_radek(&odpoved)) {
    long znaku = znaku_utf8(odpoved);
    over(znaku >= 0, "an answer is well-formed UTF-8");
    over(!ma_ridici(odpoved, "\t"), "an answer holds no control but tab");
    spojene.append(odpoved).append("\n");

    // As the dialogue makes it: a line that has storage of its own becomes
    // the sheet's, and the view of it is kept as a copy.
    const std::string jmeno(odpoved);
    std::optional<Retezec> vlastni = odpovedi.vezmi_dlouhy_radek();
    const std::string karta(vlastni ? Postava(std::move(*vlastni)).karta()
                                    : Postava(jmeno).karta());
    over(znaku_utf8(karta) >= 0, "the sheet is well-formed UTF-8");
    over(std::count(karta.begin(), karta.end(), '\n') == 15 &&
             karta.back() == '\n',
         "the sheet has fifteen lines");
    over(radek_karty(karta, 2) == jmeno, "line 2 is the name");
    over(radek_karty(karta, 3) == std::string(znaku, '='),
         "the underline has a = for every code point of the name");
  }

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
