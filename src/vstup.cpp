#include "vstup.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t velikost_bloku = std::size_t{64} * 1024;
constexpr std::string_view bom_utf8 = "\xEF\xBB\xBF";
constexpr std::string_view bom_utf16le = "\xFF\xFE";
constexpr std::string_view bom_utf16be = "\xFE\xFF";

}  // namespace

Vstup::Vstup(Cteni cti) : cti_(std::move(cti)) {}

// Reads only as far as it must to tell a byte-order mark, so that a line
// typed at a terminal is never waited for beyond its end.
void Vstup::urci_kodovani() {
  blok_.reset(new char[velikost_bloku]);
  for (;;) {
    std::string_view precteno(blok_.get(), konec_);
    bool muze_byt = false;
    for (std::string_view bom : {bom_utf8, bom_utf16le, bom_utf16be}) {
      if (precteno.substr(0, bom.size()) == bom) {
        zacatek_ = bom.size();
        if (bom == bom_utf16le) kodovani_ = Kodovani::utf16le;
        if (bom == bom_utf16be) kodovani_ = Kodovani::utf16be;
        return;
      }
      if (bom.substr(0, precteno.size()) == precteno) muze_byt = true;
    }
    if (!muze_byt || dosel_) return;
    std::size_t kolik = cti_(blok_.get() + konec_, velikost_bloku - konec_);
    if (kolik == 0) dosel_ = true;
    konec_ += kolik;
  }
}

bool Vstup::nacti_blok() {
  if (dosel_) return false;
  zacatek_ = 0;
  konec_ = cti_(blok_.get(), velikost_bloku);
  if (konec_ == 0) dosel_ = true;
  return konec_ > 0;
}

bool Vstup::cti_radek(Retezec* radek) {
  std::string_view precteny;
  if (!cti(&precteny)) return false;
  if (!precteny.empty() && precteny.data() == dlouhy_.data()) {
    *radek = std::move(dlouhy_);
    // The line end, cut from the view only, goes from the storage too.
    radek->zkrat(precteny.size());
  } else {
    // Into the storage the line before was given, where it has room.
    radek->zkrat(0);
    radek->pripoj(precteny);
  }
  return true;
}

// The next line as a view of where it was read or repaired.
bool Vstup::cti(std::string_view* radek) {
  if (!blok_) urci_kodovani();
  // The last line's storage, which may be large, goes at once.
  dlouhy_ = Retezec();
  std::string().swap(opraveny_);
  bool ukoncen = false;
  bool precteno = kodovani_ == Kodovani::utf8 ? cti_utf8(radek, &ukoncen)
                                              : cti_utf16(radek, &ukoncen);
  if (!precteno) return false;
  if (ukoncen) {
    radek->remove_suffix(1);
    if (!radek->empty() && radek->back() == '\r') radek->remove_suffix(1);
  }
  // Only once the line end is gone, which is no part of the answer.
  if (potrebuje_opravu(*radek)) {
    if (radek->data() == opraveny_.data()) {
      opraveny_.resize(radek->size());
    } else {
      opraveny_.assign(*radek);
    }
    oprav_text(opraveny_);
    *radek = opraveny_;
  }
  return true;
}

// A line with its line feed, if it had one.
bool Vstup::cti_utf8(std::string_view* radek, bool* ukoncen) {
  if (zacatek_ == konec_ && !nacti_blok()) return false;
  const char* od = blok_.get() + zacatek_;
  std::size_t delka = konec_ - zacatek_;
  if (const void* lf = std::memchr(od, '\n', delka)) {
    delka = static_cast<const char*>(lf) - od + 1;
    *ukoncen = true;
    *radek = std::string_view(od, delka);
    zacatek_ += delka;
  } else {
    *radek = cti_dlouhy(ukoncen);
  }
  return true;
}

// A line that goes on past the block is gathered in storage of its own: what
// of it the block held is copied there once, and the rest is read into it
// directly, so that a long line is not copied again on its way.
std::string_view Vstup::cti_dlouhy(bool* ukoncen) {
  dlouhy_.rezervuj(2 * velikost_bloku);
  dlouhy_.pripoj(std::string_view(blok_.get() + zacatek_, konec_ - zacatek_));
  zacatek_ = konec_ = 0;
  while (!dosel_) {
    // Twice as much room each time, so that the line is moved few times.
    if (dlouhy_.volno() < velikost_bloku) dlouhy_.rezervuj(dlouhy_.size());
    // No more than a block, so that what follows the line fits in the block.
    char* nove = dlouhy_.volne();
    std::size_t precteno = cti_(nove, velikost_bloku);
    if (precteno == 0) {
      dosel_ = true;
      break;
    }
    if (const void* lf = std::memchr(nove, '\n', precteno)) {
      std::size_t az = static_cast<const char*>(lf) - nove + 1;
      konec_ = precteno - az;
      std::memcpy(blok_.get(), nove + az, konec_);
      dlouhy_.prodluz(az);
      *ukoncen = true;
      break;
    }
    dlouhy_.prodluz(precteno);
  }
  return dlouhy_;
}

// Lines of UTF-16 begin at even offsets of the stream, since the mark and
// every line end are whole code units.
bool Vstup::cti_utf16(std::string_view* radek, bool* ukoncen) {
  const bool le = kodovani_ == Kodovani::utf16le;
  auto je_lf = [le](char prvni, char druhy) {
    return le ? prvni == '\n' && druhy == '\0' : prvni == '\0' && druhy == '\n';
  };
  surovy_.clear();
  bool neco_precteno = false;
  while (!*ukoncen) {
    if (zacatek_ == konec_ && !nacti_blok()) break;
    neco_precteno = true;
    std::size_t i = zacatek_;
    if (surovy_.size() % 2 == 1) {
      // The unit that the last block split.
      surovy_ += blok_[i++];
      *ukoncen = je_lf(surovy_[surovy_.size() - 2], surovy_.back());
    }
    std::size_t od = i;
    while (!*ukoncen && i + 1 < konec_) {
      *ukoncen = je_lf(blok_[i], blok_[i + 1]);
      i += 2;
    }
    if (!*ukoncen) i = konec_;
    surovy_.append(blok_.get() + od, i - od);
    zacatek_ = i;
  }
  opraveny_ = z_utf16(surovy_, le ? Poradi::od_nizsiho : Poradi::od_vyssiho);
  *radek = opraveny_;
  return neco_precteno;
}
