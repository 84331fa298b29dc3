#ifndef POSTAVY_TESTS_OBRAZOVKA_H_
#define POSTAVY_TESTS_OBRAZOVKA_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sirka.h"
#include "text.h"

// A terminal as far as the line editor may drive it: rows of cells and a
// cursor, moved by the few controls the editor writes (CR, LF, BS, and the
// CSI sequences C, D, K, H, J and 2J, and insert and delete character, @
// and P, as a VT102 has them). Anything else, and any character that
// would not fit in its row unless asked to wrap, is a fault, recorded in
// `chyba`. At the right edge it follows xterm: a character written in the
// last column leaves the cursor there with a wrap pending, so that an erase
// or a move from there starts at the last column.
class Obrazovka {
 public:
  explicit Obrazovka(std::size_t sirka) : sirka_(sirka) { novy_radek(); }

  // Takes what the editor wrote, which must be well-formed UTF-8.
  void pis(std::string_view bajty) {
    for (std::size_t i = 0; i < bajty.size();) {
      auto b = static_cast<unsigned char>(bajty[i]);
      if (b == 0x1B) {
        i = sekvence(bajty, i + 1);
        continue;
      }
      if (b < 0x20 || b == 0x7F) {
        ridici(b);
        ++i;
        continue;
      }
      std::size_t delka = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t kod = delka == 1 ? b : b & (0x7F >> delka);
      for (std::size_t j = 1; j < delka && i + j < bajty.size(); ++j)
        kod = kod << 6 | (static_cast<unsigned char>(bajty[i + j]) & 0x3F);
      znak(kod);
      i += delka;
    }
  }

  // The row the cursor is on, or row `radek`, as UTF-8 without the spaces
  // at its end.
  std::string radek() const { return radek(radek_); }
  std::string radek(std::size_t radek) const {
    std::string text;
    for (const std::u32string& bunka : bunky_[radek])
      for (char32_t kod : bunka) pripoj_utf8(kod, &text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::size_t radku() const { return bunky_.size(); }
  std::size_t sloupec() const { return sloupec_; }
  std::size_t radek_kurzoru() const { return radek_; }
  // The cells of row `radek`: a character with the marks that combine with
  // it, " " where nothing is, "" for a wide character's right half.
  const std::vector<std::u32string>& bunky(std::size_t radek) const {
    return bunky_[radek];
  }

  std::string chyba;
  // Whether a character past the end of the row goes on to the next, as a
  // terminal wraps a line written whole, instead of being a fault.
  bool zalamovat = false;

 private:
  // Built rather than assigned from a literal, which g++ 12 at -O3 takes for
  // an overlapping copy (-Wrestrict).
  static std::u32string mezera() { return std::u32string(1, U' '); }
  void novy_radek() { bunky_.emplace_back(sirka_, mezera()); }

  void ridici(unsigned char b) {
    switch (b) {
      case '\r':
        sloupec_ = 0;
        break;
      case '\n':
        // Output goes through ONLCR.
        sloupec_ = 0;
        if (++radek_ == bunky_.size()) novy_radek();
        break;
      case '\b':
        sloupec_ = skutecny_sloupec();
        if (sloupec_ > 0) --sloupec_;
        break;
      default:
        chyba += "control " + std::to_string(b) + " written; ";
    }
  }

  std::size_t sekvence(std::string_view bajty, std::size_t i) {
    if (i >= bajty.size() || bajty[i] != '[') {
      chyba += "an escape that begins no CSI sequence; ";
      return i;
    }
    std::string parametr;
    for (++i; i < bajty.size() && bajty[i] >= '0' && bajty[i] <= '9'; ++i)
      parametr += bajty[i];
    if (i == bajty.size()) {
      chyba += "a sequence cut short; ";
      return i;
    }
    // As in xterm, a move of 0 is a move of 1.
    const std::size_t n =
        parametr.empty() ? 1 : std::max<std::size_t>(1, std::stoul(parametr));
    switch (bajty[i]) {
      case 'A':
        sloupec_ = skutecny_sloupec();
        radek_ = n > radek_ ? 0 : radek_ - n;
        break;
      case 'C':
        sloupec_ = std::min(sirka_ - 1, skutecny_sloupec() + n);
        break;
      case 'D':
        sloupec_ = skutecny_sloupec();
        sloupec_ = n > sloupec_ ? 0 : sloupec_ - n;
        break;
      case 'K':
        if (!parametr.empty()) chyba += "an erase other than to the end; ";
        smaz_do_konce();
        break;
      case 'H':
        radek_ = 0;
        sloupec_ = 0;
        break;
      case '@':
        vloz_bunky(n);
        break;
      case 'P':
        smaz_bunky(n);
        break;
      case 'J':
        if (parametr.empty()) {
          smaz_do_konce();
          bunky_.resize(radek_ + 1);
          break;
        }
        if (parametr != "2") chyba += "an erase other than below or all; ";
        bunky_.clear();
        novy_radek();
        radek_ = 0;
        break;
      default:
        chyba += std::string("a sequence ending in ") + bajty[i] + "; ";
    }
    return i + 1;
  }

  // Where the cursor is shown: with a wrap pending, still in the last column.
  std::size_t skutecny_sloupec() const {
    return std::min(sloupec_, sirka_ - 1);
  }

  // Blank cells in at the cursor, the rest of the row shifted right and
  // what passes its end lost; text lost so, or a wide character split, is
  // the editor's fault.
  void vloz_bunky(std::size_t n) {
    std::vector<std::u32string>& radek = bunky_[radek_];
    sloupec_ = skutecny_sloupec();
    if (radek[sloupec_].empty()) chyba += "an insert within a wide character; ";
    for (std::size_t s = sirka_ - std::min(n, sirka_ - sloupec_); s < sirka_;
         ++s)
      if (radek[s] != mezera()) chyba += "an insert pushed text off the row; ";
    radek.insert(radek.begin() + static_cast<long>(sloupec_), n, mezera());
    radek.resize(sirka_);
  }

  // Cells out at the cursor, the rest shifted left, blanks at the row's end.
  void smaz_bunky(std::size_t n) {
    std::vector<std::u32string>& radek = bunky_[radek_];
    sloupec_ = skutecny_sloupec();
    const std::size_t po = std::min(sirka_, sloupec_ + n);
    if (radek[sloupec_].empty() || (po < sirka_ && radek[po].empty()))
      chyba += "a delete that splits a wide character; ";
    radek.erase(radek.begin() + static_cast<long>(sloupec_),
                radek.begin() + static_cast<long>(po));
    radek.resize(sirka_, mezera());
  }

  // An erase that takes a wide character's right half takes it whole.
  void smaz_do_konce() {
    std::vector<std::u32string>& radek = bunky_[radek_];
    std::size_t od = skutecny_sloupec();
    if (od > 0 && radek[od].empty()) --od;
    for (std::size_t s = od; s < sirka_; ++s) radek[s] = mezera();
  }

  void znak(char32_t kod) {
    std::vector<std::u32string>& radek = bunky_[radek_];
    const auto sirka = static_cast<std::size_t>(sirka_znaku(kod));
    if (sirka == 0) {
      // A mark joins the character before the cursor.
      if (sloupec_ > 0) {
        std::size_t s = sloupec_ - 1;
        if (radek[s].empty() && s > 0) --s;
        radek[s] += kod;
      }
      return;
    }
    if (sloupec_ + sirka > sirka_) {
      if (!zalamovat) {
        chyba += "a character past the end of the row; ";
        return;
      }
      ridici('\n');
      if (sirka > sirka_) return;
      znak(kod);
      return;
    }
    // A wide character partly overwritten leaves a space.
    if (radek[sloupec_].empty() && sloupec_ > 0) radek[sloupec_ - 1] = mezera();
    const std::size_t za = sloupec_ + sirka;
    if (za < sirka_ && radek[za].empty()) radek[za] = mezera();
    radek[sloupec_] = std::u32string(1, kod);
    if (sirka == 2) radek[sloupec_ + 1].clear();
    sloupec_ = za;
  }

  std::size_t sirka_;
  std::vector<std::vector<std::u32string>>
      bunky_;  // "" for a wide's right half
  std::size_t radek_ = 0;
  std::size_t sloupec_ = 0;  // sirka_ while a wrap is pending
};

#endif  // POSTAVY_TESTS_OBRAZOVKA_H_
