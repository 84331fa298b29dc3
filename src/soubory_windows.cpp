#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nazvy.h"
#include "slozka_ulozeni.h"
#include "soubory.h"
#include "spolecne_windows.h"
#include "ukladani.h"
#include "vysledek_ulozeni.h"

namespace {

// A handle, closed when it goes out of scope.
class Rukojet {
 public:
  Rukojet() = default;
  explicit Rukojet(HANDLE h) : h_(h) {}
  Rukojet(const Rukojet&) = delete;
  Rukojet& operator=(const Rukojet&) = delete;
  Rukojet& operator=(Rukojet&& jina) noexcept {
    zavri();
    h_ = jina.h_;
    jina.h_ = INVALID_HANDLE_VALUE;
    return *this;
  }
  ~Rukojet() { zavri(); }

  HANDLE operator*() const { return h_; }
  bool platna() const { return h_ != INVALID_HANDLE_VALUE; }
  void zavri() {
    if (h_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

// The folder that holds the entry `cesta`, as a path that opens it: with
// its last separator, so that a root stays a root, and "." for the current
// folder, of the drive where a drive is named.
std::wstring slozka_cesty(const std::string& cesta) {
  const std::size_t konec = cesta.find_last_of(oddelovace_slozek);
  if (konec == std::string::npos) return L".";
  std::string slozka = cesta.substr(0, konec + 1);
  if (slozka.back() == ':') slozka += '.';
  return na_utf16(slozka);
}

// What a call that failed came to: the last error as the system's code.
Vysledek chyba() { return {Stav::chyba, GetLastError()}; }

// Appends `text` to `kam` as UTF-16, within the room `kam` has.
void pripoj(std::string_view text, std::wstring* kam) {
  const int delka = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  const std::size_t zacatek = kam->size();
  kam->resize(zacatek + static_cast<std::size_t>(delka));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &(*kam)[zacatek], delka);
}
Vysledek s_kodem(Stav stav) { return {stav, GetLastError()}; }
constexpr Vysledek hotovo{};

bool existuje_kod(DWORD kod) {
  return kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS;
}
bool chybi_kod(DWORD kod) {
  return kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND;
}

// The folder of a save, held open from the check of the name to the end of
// the save, shared for reading and writing but not for deletion: meanwhile
// nobody can rename or remove it, or a folder on the way to it. Where it
// can't be opened so (missing, or open elsewhere for deletion), the save
// goes on without the hold. Entries are named by the path as the user
// typed it, up to the entry.
class SlozkaWindows final : public SlozkaUlozeni {
 public:
  SlozkaWindows(const std::string& cesta, std::size_t jmeno);

  Vysledek otevri() override;
  Vysledek volno(const std::string& nazev) override;
  Vysledek vytvor_bez_jmena() override { return {Stav::nejde, 0}; }
  Vysledek vytvor(const std::string& nazev) override;
  Vysledek zapis(std::string_view obsah) override;
  // A rename by handle would take a name relative to the current folder,
  // and Wine's replaces a symbolic link whose target is missing; a hard
  // link never replaces anything, and the name is checked after it.
  Vysledek pojmenuj_otevreny(const std::string&) override {
    return {Stav::nejde, 0};
  }
  Vysledek propoj(const std::string& z, const std::string& na) override;
  Vysledek prejmenuj(const std::string& z, const std::string& na) override;
  Vysledek je_nas(const std::string& nazev) override;
  Vysledek smaz(const std::string& nazev) override;
  Vysledek synchronizuj_jmeno() override;
  // A folder's entries go to the disk with the files they name.
  Vysledek synchronizuj() override { return {Stav::nejde, 0}; }
  void zavri() override { soubor_.zavri(); }

 private:
  // The path of the entry `nazev`, in `kam`, whose room was kept before any
  // file was made.
  const wchar_t* plna(const std::string& nazev, std::wstring* kam) const;
  // Whether a failure to make `nazev` says that something is there: a
  // folder at the name is refused as access denied.
  bool obsazeno_chybou(DWORD kod, const wchar_t* nazev) const;

  Vysledek podle_identity(const std::string& nazev);

  const std::string cesta_;
  const std::wstring predpona_;  // the path up to the entry
  Rukojet drzena_;
  Rukojet soubor_;
  std::string_view zapsano_;  // what the writes to it took
  std::wstring z_;
  std::wstring na_;
};

SlozkaWindows::SlozkaWindows(const std::string& cesta, std::size_t jmeno)
    : cesta_(cesta), predpona_(na_utf16(cesta.substr(0, jmeno))) {
  // A UTF-8 byte is at most one UTF-16 unit; hidden names are at most 255.
  const std::size_t nejdelsi = cesta.size() + 256;
  z_.reserve(nejdelsi);
  na_.reserve(nejdelsi);
}

const wchar_t* SlozkaWindows::plna(const std::string& nazev,
                                   std::wstring* kam) const {
  kam->assign(predpona_);
  pripoj(nazev, kam);
  return kam->c_str();
}

bool SlozkaWindows::obsazeno_chybou(DWORD kod, const wchar_t* nazev) const {
  return existuje_kod(kod) ||
         (kod == ERROR_ACCESS_DENIED &&
          GetFileAttributesW(nazev) != INVALID_FILE_ATTRIBUTES);
}

Vysledek SlozkaWindows::otevri() {
  drzena_ =
      Rukojet(CreateFileW(slozka_cesty(cesta_).c_str(), FILE_LIST_DIRECTORY,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return hotovo;
}

// A link or junction counts as itself, even when its target is missing; a
// name that Windows keeps for a device is always there.
Vysledek SlozkaWindows::volno(const std::string& nazev) {
  if (nazev_zarizeni(nazev)) return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
  if (GetFileAttributesW(plna(nazev, &na_)) != INVALID_FILE_ATTRIBUTES)
    return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
  return chybi_kod(GetLastError()) ? s_kodem(Stav::nic) : chyba();
}

// Shared for deletion, so that the save can rename and remove it while it
// is open, and for reading, so that it can read back what a name holds.
Vysledek SlozkaWindows::vytvor(const std::string& nazev) {
  const wchar_t* cesta = plna(nazev, &na_);
  zapsano_ = {};
  soubor_ = Rukojet(CreateFileW(cesta, GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!soubor_.platna()) {
    const DWORD kod = GetLastError();
    if (obsazeno_chybou(kod, cesta)) return {Stav::obsazeno, kod};
    if (kod == ERROR_FILENAME_EXCED_RANGE) return {Stav::nejde, kod};
    return {Stav::chyba, kod};
  }
  // A path through \\.\ may name a device; nothing is written into one.
  if (GetFileType(*soubor_) != FILE_TYPE_DISK) {
    soubor_.zavri();
    return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
  }
  return hotovo;
}

Vysledek SlozkaWindows::zapis(std::string_view obsah) {
  std::size_t zapsano = 0;
  const DWORD kod = zapis_vse(*soubor_, obsah, &zapsano);
  zapsano_ = obsah.substr(0, zapsano);
  if (kod != ERROR_SUCCESS) return {Stav::chyba, kod};
  return FlushFileBuffers(*soubor_) ? hotovo : chyba();
}

Vysledek SlozkaWindows::propoj(const std::string& z, const std::string& na) {
  const wchar_t* cil = plna(na, &na_);
  if (CreateHardLinkW(cil, plna(z, &z_), nullptr)) return hotovo;
  const DWORD kod = GetLastError();
  if (obsazeno_chybou(kod, cil)) return {Stav::obsazeno, kod};
  if (chybi_kod(kod)) return {Stav::nic, kod};
  // A folder without links refuses them in words of its own: FAT with an
  // invalid function, a FUSE folder under Wine with access denied. The
  // rename is tried then, and a real denial fails there.
  return {Stav::nejde, kod};
}

// Without MOVEFILE_REPLACE_EXISTING, nothing is replaced.
Vysledek SlozkaWindows::prejmenuj(const std::string& z, const std::string& na) {
  const wchar_t* cil = plna(na, &na_);
  if (MoveFileExW(plna(z, &z_), cil, MOVEFILE_WRITE_THROUGH)) return hotovo;
  const DWORD kod = GetLastError();
  if (obsazeno_chybou(kod, cil)) return {Stav::obsazeno, kod};
  if (chybi_kod(kod)) return {Stav::nic, kod};
  // The hidden name, longer than the player's, may not fit where it does.
  if (kod == ERROR_FILENAME_EXCED_RANGE) return {Stav::nejde, kod};
  return {Stav::chyba, kod};
}

// The entry is the save's file where it holds just the bytes the save
// wrote to it: a network or FUSE drive may change a file's ID, or give two
// files one. Read through the name, a link or junction as itself; one that
// can't be opened to be read is told by its identity, as nothing else is
// left.
Vysledek SlozkaWindows::je_nas(const std::string& nazev) {
  const Rukojet tam(CreateFileW(
      plna(nazev, &na_), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr));
  if (!tam.platna()) {
    const DWORD kod = GetLastError();
    if (chybi_kod(kod)) return {Stav::nic, kod};
    if (kod == ERROR_ACCESS_DENIED || kod == ERROR_SHARING_VIOLATION)
      return podle_identity(nazev);
    return {Stav::chyba, kod};
  }
  BY_HANDLE_FILE_INFORMATION jeho{};
  if (!GetFileInformationByHandle(*tam, &jeho)) return chyba();
  if ((jeho.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      GetFileType(*tam) != FILE_TYPE_DISK)
    return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
  std::array<char, 4096> kus{};
  std::size_t precteno = 0;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(*tam, kus.data(), static_cast<DWORD>(kus.size()), &n,
                  nullptr))
      return chyba();
    if (n == 0) break;
    const std::string_view cast(kus.data(), n);
    if (zapsano_.substr(std::min(precteno, zapsano_.size()), cast.size()) !=
        cast)
      return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
    precteno += cast.size();
  }
  if (precteno == zapsano_.size()) return hotovo;
  return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
}

// Opened for no access at all, which no sharing refuses; the same volume
// and file index is the same file.
Vysledek SlozkaWindows::podle_identity(const std::string& nazev) {
  const Rukojet tam(CreateFileW(
      plna(nazev, &na_), 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr));
  if (!tam.platna())
    return chybi_kod(GetLastError()) ? s_kodem(Stav::nic) : chyba();
  BY_HANDLE_FILE_INFORMATION jeho{};
  BY_HANDLE_FILE_INFORMATION nas{};
  if (!GetFileInformationByHandle(*tam, &jeho) ||
      !GetFileInformationByHandle(*soubor_, &nas))
    return chyba();
  if (jeho.dwVolumeSerialNumber == nas.dwVolumeSerialNumber &&
      jeho.nFileIndexHigh == nas.nFileIndexHigh &&
      jeho.nFileIndexLow == nas.nFileIndexLow)
    return hotovo;
  return {Stav::obsazeno, ERROR_ALREADY_EXISTS};
}

Vysledek SlozkaWindows::smaz(const std::string& nazev) {
  if (DeleteFileW(plna(nazev, &na_))) return hotovo;
  return chybi_kod(GetLastError()) ? s_kodem(Stav::nic) : chyba();
}

// The file's own flush takes its new name to the disk with it.
Vysledek SlozkaWindows::synchronizuj_jmeno() {
  return FlushFileBuffers(*soubor_) ? hotovo : chyba();
}

// Why a step failed, in the system's own words, made in `*misto`.
std::string_view duvod_windows(const Chyba& chyba, MistoDuvodu* misto) {
  std::array<wchar_t, 256> popis{};
  DWORD delka =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(chyba.kod), 0, popis.data(),
                     static_cast<DWORD>(popis.size()), nullptr);
  while (delka > 0 && (popis[delka - 1] == L'\n' || popis[delka - 1] == L'\r' ||
                       popis[delka - 1] == L' ' || popis[delka - 1] == L'.'))
    --delka;
  const int bajtu =
      delka == 0 ? 0
                 : WideCharToMultiByte(CP_UTF8, 0, popis.data(),
                                       static_cast<int>(delka), misto->data(),
                                       static_cast<int>(misto->size()), nullptr,
                                       nullptr);
  if (bajtu > 0) return {misto->data(), static_cast<std::size_t>(bajtu)};
  const int cislo = std::snprintf(misto->data(), misto->size(), "chyba %lu",
                                  static_cast<unsigned long>(chyba.kod));
  return {misto->data(), static_cast<std::size_t>(cislo)};
}

// Why `cesta` would make the system create some other file than the one it
// names, or an empty view if it can be used as it stands.
std::string_view vada_nazvu(const std::string& cesta) {
  auto lomitko = [](char c) { return c == '\\' || c == '/'; };
  std::string_view zbytek = cesta;
  // \\?\ and \\.\ begin a path that the system takes as it stands.
  if (zbytek.size() >= 4 && lomitko(zbytek[0]) && lomitko(zbytek[1]) &&
      (zbytek[2] == '?' || zbytek[2] == '.') && lomitko(zbytek[3]))
    zbytek.remove_prefix(4);
  if (zbytek.size() >= 2 && zbytek[1] == ':' &&
      ((zbytek[0] >= 'A' && zbytek[0] <= 'Z') ||
       (zbytek[0] >= 'a' && zbytek[0] <= 'z')))
    zbytek.remove_prefix(2);
  // On NTFS, `name:stream` names a data stream of the file `name`.
  if (zbytek.find(':') != std::string_view::npos)
    return "dvojtečka smí být jen za písmenem jednotky, třeba C:";
  return {};
}

// Whether a part of `nazev` is longer than any name that Windows takes; Wine
// says of such a name only that it is not found.
bool prilis_dlouhy(std::wstring_view nazev) {
  constexpr std::size_t nejdelsi_cast = 255;
  std::size_t od = 0;
  for (std::size_t i = 0; i <= nazev.size(); ++i) {
    if (i < nazev.size() && nazev[i] != L'\\' && nazev[i] != L'/') continue;
    if (i - od > nejdelsi_cast) return true;
    od = i + 1;
  }
  return false;
}

}  // namespace

const std::string_view konec_radku = "\r\n";
const std::string_view oddelovace_slozek = "\\/:";

Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  const std::size_t konec = cesta.find_last_of(oddelovace_slozek);
  const std::size_t jmeno = konec == std::string::npos ? 0 : konec + 1;
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos)
    throw std::runtime_error(
        "postavu nelze uložit: název souboru obsahuje znak NUL; postava "
        "nebyla uložena.");
  Selhani nejde;
  nejde.proc.krok = Krok::vytvoreni;
  std::string_view vada = vada_nazvu(cesta);
  if (!vada.empty())
    throw std::runtime_error("postavu nelze uložit do " + cesta + ": " +
                             std::string(vada) + "; postava nebyla uložena.");
  if (prilis_dlouhy(na_utf16(cesta))) {
    nejde.proc.kod = ERROR_FILENAME_EXCED_RANGE;
    throw SelhaniUlozeni(cesta, jmeno, "", nejde, duvod_windows);
  }
  SlozkaWindows slozka(cesta, jmeno);
  std::random_device nahoda;
  Ukladani ukladani(&slozka, cesta.substr(jmeno), [&nahoda] {
    return std::uint64_t{nahoda()} << 32 | nahoda();
  });
  // Copied now, so that a failure is said without allocating.
  std::string hlaseni_cesta = cesta;
  if (const auto ulozeni = ukladani.proved(obsah)) return *ulozeni;
  throw ukladani.selhani_ulozeni(std::move(hlaseni_cesta), duvod_windows);
}

std::string domovska_slozka() {
  const wchar_t* domov = _wgetenv(L"USERPROFILE");
  return domov != nullptr ? na_utf8(domov) : "";
}

std::vector<Polozka> polozky_slozky(const std::string& slozka) {
  std::vector<Polozka> polozky;
  WIN32_FIND_DATAW udaje;
  HANDLE hledani = FindFirstFileW(na_utf16(slozka + "*").c_str(), &udaje);
  if (hledani == INVALID_HANDLE_VALUE) return polozky;
  do {
    polozky.push_back(
        {na_utf8(udaje.cFileName),
         (udaje.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(hledani, &udaje));
  FindClose(hledani);
  return polozky;
}
