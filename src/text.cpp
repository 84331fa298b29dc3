#include "text.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view nahradni_znak = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of `text`, or 0 if it
// begins with an ill-formed one; then `*chybne` is the length of the maximal
// subpart to replace.
std::size_t delka_znaku(std::string_view text, std::size_t* chybne) {
  auto bajt = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  unsigned char prvni = bajt(0);
  if (prvni < 0x80) return 1;
  std::size_t delka = 0;
  unsigned char od = 0x80, po = 0xBF;  // allowed range of the second byte
  if (prvni >= 0xC2 && prvni <= 0xDF) {
    delka = 2;
  } else if (prvni >= 0xE0 && prvni <= 0xEF) {
    delka = 3;
    if (prvni == 0xE0) od = 0xA0;
    if (prvni == 0xED) po = 0x9F;
  } else if (prvni >= 0xF0 && prvni <= 0xF4) {
    delka = 4;
    if (prvni == 0xF0) od = 0x90;
    if (prvni == 0xF4) po = 0x8F;
  }
  std::size_t i = 1;
  if (delka > 0 && i < text.size() && bajt(i) >= od && bajt(i) <= po) {
    ++i;
    while (i < delka && i < text.size() && bajt(i) >= 0x80 && bajt(i) <= 0xBF)
      ++i;
    if (i == delka) return delka;
  }
  *chybne = i;
  return 0;
}

}  // namespace

void oprav_utf8(std::string& text) {
  std::size_t i = 0;
  std::size_t chybne = 0;
  while (i < text.size()) {
    std::size_t delka = delka_znaku(std::string_view(text).substr(i), &chybne);
    if (delka == 0) break;
    i += delka;
  }
  if (i == text.size()) return;

  std::string opraveny(text, 0, i);
  while (i < text.size()) {
    std::string_view zbytek = std::string_view(text).substr(i);
    std::size_t delka = delka_znaku(zbytek, &chybne);
    if (delka > 0) {
      opraveny.append(zbytek.substr(0, delka));
      i += delka;
    } else {
      opraveny.append(nahradni_znak);
      i += chybne;
    }
  }
  text = std::move(opraveny);
}

namespace {

void pripoj_utf8(std::uint32_t kod, std::string& text) {
  if (kod < 0x80) {
    text += static_cast<char>(kod);
  } else if (kod < 0x800) {
    text += static_cast<char>(0xC0 | kod >> 6);
    text += static_cast<char>(0x80 | (kod & 0x3F));
  } else if (kod < 0x10000) {
    text += static_cast<char>(0xE0 | kod >> 12);
    text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (kod & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | kod >> 18);
    text += static_cast<char>(0x80 | (kod >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (kod & 0x3F));
  }
}

}  // namespace

std::string z_utf16(std::string_view bajty, Poradi poradi) {
  auto jednotka = [&](std::size_t i) -> std::uint32_t {
    auto prvni = static_cast<unsigned char>(bajty[i]);
    auto druhy = static_cast<unsigned char>(bajty[i + 1]);
    return poradi == Poradi::od_nizsiho ? druhy << 8 | prvni
                                        : prvni << 8 | druhy;
  };
  std::string text;
  text.reserve(bajty.size() / 2 * 3 + 3);
  std::size_t i = 0;
  for (; i + 1 < bajty.size(); i += 2) {
    std::uint32_t kod = jednotka(i);
    if (kod >= 0xD800 && kod <= 0xDBFF && i + 3 < bajty.size()) {
      std::uint32_t dalsi = jednotka(i + 2);
      if (dalsi >= 0xDC00 && dalsi <= 0xDFFF) {
        pripoj_utf8(0x10000 + ((kod - 0xD800) << 10) + (dalsi - 0xDC00), text);
        i += 2;
        continue;
      }
    }
    if (kod >= 0xD800 && kod <= 0xDFFF) kod = 0xFFFD;
    pripoj_utf8(kod, text);
  }
  if (i < bajty.size()) text.append(nahradni_znak);
  return text;
}

std::size_t pocet_znaku(std::string_view text) {
  std::size_t pocet = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++pocet;
  }
  return pocet;
}
