#include "vstup.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "text.h"

namespace {

constexpr std::size_t velikost_bloku = std::size_t{64} * 1024;
constexpr std::string_view bom = "\xEF\xBB\xBF";

}  // namespace

Vstup::Vstup(Cteni cti)
    : cti_(std::move(cti)), blok_(new char[velikost_bloku]) {}

bool Vstup::dopln() {
  if (dosel_) return false;
  zacatek_ = 0;
  konec_ = cti_(blok_.get(), velikost_bloku);
  if (konec_ == 0) dosel_ = true;
  return konec_ > 0;
}

bool Vstup::cti_radek(std::string& radek) {
  radek.clear();
  bool neco_precteno = false;
  bool ukoncen = false;
  while (!ukoncen) {
    if (zacatek_ == konec_ && !dopln()) break;
    neco_precteno = true;
    const char* od = blok_.get() + zacatek_;
    std::size_t zbyva = konec_ - zacatek_;
    const void* lf = std::memchr(od, '\n', zbyva);
    std::size_t delka = zbyva;
    if (lf != nullptr) {
      delka = static_cast<const char*>(lf) - od;
      ukoncen = true;
    }
    radek.append(od, delka);
    zacatek_ += delka + (ukoncen ? 1 : 0);
  }
  if (!neco_precteno) return false;

  if (na_zacatku_) {
    na_zacatku_ = false;
    if (std::string_view(radek).substr(0, bom.size()) == bom) {
      radek.erase(0, bom.size());
      // Input of nothing but the mark is no input at all.
      if (radek.empty() && !ukoncen) return false;
    }
  }
  if (ukoncen && !radek.empty() && radek.back() == '\r') radek.pop_back();
  oprav_utf8(radek);
  return true;
}
