#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "doplneni.h"
#include "odpovedi.h"
#include "odpovedi_z_terminalu.h"
#include "rezim_terminalu.h"
#include "soubory.h"
#include "spolecne_windows.h"

namespace {

// Answers typed at a Windows console, which edits them itself: arrows,
// history and F7 as everywhere in Windows, and at the file-name question
// Tab completes the name, as in cmd.exe. A console line is read whole as
// UTF-16 and read on as UTF-8.
class OdpovediZKonzole : public Odpovedi {
 public:
  explicit OdpovediZKonzole(Vystup* vystup)
      : vystup_(vystup),
        vstup_([this](char* data, std::size_t n) { return cti(data, n); }) {}

  bool zeptej(const Otazka& otazka, Retezec* odpoved) override {
    otazka_ = otazka;
    vystup_->pis(otazka.text);
    vystup_->vyprazdni();
    return vstup_.cti_radek(odpoved);
  }
  std::size_t skonci() override { return vstup_.nepouzito(); }

 private:
  // The console's line editor takes no more keys than the buffer it was
  // given holds, so it gets room for any line a person types.
  static constexpr DWORD velikost_kusu = 32 * 1024;

  std::size_t cti(char* data, std::size_t n);
  bool nacti_radek(HANDLE h);
  void dopln(std::wstring* zacatek);

  Vystup* vystup_;
  Vstup vstup_;
  Otazka otazka_{};
  Doplnovani doplnovani_;
  std::wstring kus_;
  std::string radek_;
  std::size_t vydano_ = 0;
  bool konec_ = false;
};

std::size_t OdpovediZKonzole::cti(char* data, std::size_t n) {
  if (vydano_ == radek_.size()) {
    if (konec_ || !nacti_radek(GetStdHandle(STD_INPUT_HANDLE))) return 0;
  }
  std::size_t kolik = std::min(n, radek_.size() - vydano_);
  radek_.copy(data, kolik, vydano_);
  vydano_ += kolik;
  return kolik;
}

bool OdpovediZKonzole::nacti_radek(HANDLE h) {
  RezimCteni rezim(h);
  std::wstring radek;
  kus_.resize(velikost_kusu);
  // The first Tab of a line is a first press.
  doplnovani_.zapomen();
  // Tab wakes the read up: at the file-name question it completes, as in
  // cmd.exe; elsewhere it is dropped, as no answer holds a typed tab.
  CONSOLE_READCONSOLE_CONTROL rizeni{};
  rizeni.nLength = sizeof rizeni;
  rizeni.dwCtrlWakeupMask = 1U << L'\t';
  for (;;) {
    DWORD precteno = 0;
    SetLastError(ERROR_SUCCESS);
    BOOL precteno_bez_chyby =
        ReadConsoleW(h, &kus_[0], velikost_kusu, &precteno, &rizeni);
    DWORD kod = GetLastError();
    if (kod == ERROR_OPERATION_ABORTED) {
      pockej_na_konec();
      continue;
    }
    if (!precteno_bez_chyby) selhalo(kod, "nelze číst z konzole");
    rizeni.nInitialChars = 0;
    if (precteno == 0) break;
    // Woken by Tab, the read gives the line up to the cursor with the tab,
    // or, in some consoles, the whole line with the tab at the cursor.
    const std::size_t tab =
        std::wstring_view(kus_).substr(0, precteno).find(L'\t');
    if (radek.empty() && tab < precteno && kus_[precteno - 1] != L'\n') {
      std::wstring zacatek = kus_.substr(0, precteno).erase(tab, 1);
      if (otazka_.druh == DruhOtazky::soubor && tab + 1 == precteno)
        dopln(&zacatek);
      // What was typed, and completed, stays as the line's beginning.
      zacatek.copy(&kus_[0], zacatek.size());
      rizeni.nInitialChars = static_cast<ULONG>(zacatek.size());
      continue;
    }
    radek.append(kus_, 0, precteno);
    if (radek.back() == L'\n') break;
  }
  // A line that begins with Ctrl+Z is the console's end of input.
  if (radek.empty() || radek.front() == L'\x1a') {
    konec_ = true;
    return false;
  }
  radek_ = na_utf8(radek);
  vydano_ = 0;
  return true;
}

// Completes the name typed so far, showing what it adds, or lists the names
// that fit at a second Tab, below the question, which then comes again. A
// console cuts off what follows the cursor when Tab wakes it, so only at
// the end of the line is it done.
void OdpovediZKonzole::dopln(std::wstring* zacatek) {
  HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO obrazovka;
  if (GetConsoleScreenBufferInfo(vystup, &obrazovka)) {
    wchar_t pod_kurzorem = L' ';
    DWORD precteno = 0;
    ReadConsoleOutputCharacterW(vystup, &pod_kurzorem, 1,
                                obrazovka.dwCursorPosition, &precteno);
    if (precteno == 1 && pod_kurzorem != L' ') return;
  }
  Doplnovani::Krok krok =
      doplnovani_.tab(na_utf8(*zacatek), polozky_slozky, oddelovace_slozek);
  if (!krok.pridat.empty()) {
    *zacatek += na_utf16(krok.pridat);
    vystup_->pis(krok.pridat);
  }
  if (!krok.vypsat.empty()) {
    std::string seznam = "\r\n";
    for (std::size_t i = 0; i < krok.vypsat.size(); ++i) {
      if (i > 0) seznam += "  ";
      seznam += krok.vypsat[i];
    }
    vystup_->pis(seznam + "\r\n");
    vystup_->pis(otazka_.text);
    vystup_->pis(na_utf8(*zacatek));
  }
  vystup_->vyprazdni();
}

}  // namespace

std::unique_ptr<Odpovedi> otevri_odpovedi(Vystup* vystup) {
  if (editor_na_terminalu())
    return std::make_unique<OdpovediZTerminalu>(vystup);
  if (je_konzole(GetStdHandle(STD_INPUT_HANDLE)))
    return std::make_unique<OdpovediZKonzole>(vystup);
  return std::make_unique<OdpovediZeVstupu>(vystup);
}
