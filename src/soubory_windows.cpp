#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "nazvy.h"
#include "soubory.h"
#include "spolecne_windows.h"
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
  // Closes it now: the error code, or 0.
  DWORD zavri() {
    if (h_ == INVALID_HANDLE_VALUE) return 0;
    const DWORD chyba = CloseHandle(h_) ? 0 : GetLastError();
    h_ = INVALID_HANDLE_VALUE;
    return chyba;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Writes `obsah` to the new file `h`, syncs and closes it, as a file that
// is to be renamed must be; the error code of the first step that failed,
// or 0.
DWORD zapis_na_disk(Rukojet* h, std::string_view obsah) {
  DWORD chyba = 0;
  if (!zapis_vse(**h, obsah) || !FlushFileBuffers(**h)) chyba = GetLastError();
  const DWORD pri_zavreni = h->zavri();
  return chyba != 0 ? chyba : pri_zavreni;
}

using Zbytek = ZbytekUlozeni<DWORD>;
using Vysledek = VysledekKroku<DWORD>;

constexpr Vysledek dal = Vysledek::s_cim(Vysledek::Stav::dal);
constexpr Vysledek ulozeno = Vysledek::s_cim(Vysledek::Stav::ulozeno);
constexpr Vysledek obsazeno = Vysledek::s_cim(Vysledek::Stav::obsazeno);
Vysledek selhani(DWORD kod, Zbytek zbytek = {}) {
  return Vysledek::selhani(kod, zbytek);
}
Vysledek nevytvoreno(DWORD kod) { return Vysledek::nevytvoreno(kod); }

// One save of a new file. The sheet is written to a hidden temporary file
// beside its final place, synced, and only then given its name by a hard
// link, or a rename where the file system has none (FAT), neither of which
// ever replaces what is at the name; so whatever ends the program, no
// partial file is ever under the user's name.
class Ukladani {
 public:
  Ukladani(const std::string& cesta, std::string_view obsah)
      : cesta_(cesta), obsah_(obsah), nazev_(na_utf16(cesta)) {}

  // Throws on a failure, with what it left on the disk.
  Ulozeni proved();

 private:
  Vysledek vytvor_docasny(Rukojet* h);
  Vysledek pojmenuj();
  Vysledek bez_docasneho(Vysledek vysledek);
  bool obsazeno_chybou(DWORD kod) const;
  std::string zprava(const Vysledek& vysledek) const;

  const std::string& cesta_;
  std::string_view obsah_;
  const std::wstring nazev_;
  std::wstring docasny_;
};

// The temporary file, under a name that no file has yet.
Vysledek Ukladani::vytvor_docasny(Rukojet* h) {
  std::random_device nahoda;
  for (int pokus = 0; !h->platna() && pokus < 100; ++pokus) {
    std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
    docasny_ = na_utf16(docasny_nazev(cesta_, cislo, oddelovace_slozek));
    *h = Rukojet(CreateFileW(docasny_.c_str(), GENERIC_WRITE, 0, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h->platna() && GetLastError() != ERROR_FILE_EXISTS)
      return nevytvoreno(GetLastError());
  }
  if (!h->platna()) return nevytvoreno(ERROR_FILE_EXISTS);
  // A path through \\.\ may name a device; nothing is written into one.
  if (GetFileType(**h) != FILE_TYPE_DISK) {
    h->zavri();
    return obsazeno;
  }
  return dal;
}

// A folder at the name is refused as access denied.
bool Ukladani::obsazeno_chybou(DWORD kod) const {
  return kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS ||
         (kod == ERROR_ACCESS_DENIED &&
          GetFileAttributesW(nazev_.c_str()) != INVALID_FILE_ATTRIBUTES);
}

// The temporary file is removed, once the step that had it is over; one
// already gone is no leftover. A sheet that has its name keeps it, whatever
// stays.
Vysledek Ukladani::bez_docasneho(Vysledek vysledek) {
  if (DeleteFileW(docasny_.c_str())) return vysledek;
  const DWORD kod = GetLastError();
  if (kod == ERROR_FILE_NOT_FOUND) return vysledek;
  Zbytek zbytek;
  zbytek.docasny = true;
  zbytek.chyba = kod;
  if (vysledek.stav == Vysledek::Stav::ulozeno) {
    zbytek.pod_jmenem = PodJmenem::cela_postava;
    return selhani(0, zbytek);
  }
  // A temporary file left behind is a failure, whatever else happened.
  return selhani(vysledek.stav == Vysledek::Stav::obsazeno ? 0 : vysledek.chyba,
                 zbytek);
}

// Gives the synced temporary file the final name as well, by a hard link,
// and removes its own; or renames it where the file system has no links.
Vysledek Ukladani::pojmenuj() {
  if (CreateHardLinkW(nazev_.c_str(), docasny_.c_str(), nullptr))
    return bez_docasneho(ulozeno);
  if (obsazeno_chybou(GetLastError())) return bez_docasneho(obsazeno);
  if (MoveFileExW(docasny_.c_str(), nazev_.c_str(), MOVEFILE_WRITE_THROUGH))
    return ulozeno;
  const DWORD kod = GetLastError();
  return bez_docasneho(obsazeno_chybou(kod) ? obsazeno : selhani(kod));
}

Ulozeni Ukladani::proved() {
  Rukojet h;
  Vysledek vysledek = vytvor_docasny(&h);
  if (vysledek.stav == Vysledek::Stav::dal) {
    const DWORD chyba = zapis_na_disk(&h, obsah_);
    vysledek = chyba == 0 ? pojmenuj() : bez_docasneho(selhani(chyba));
  }
  switch (vysledek.stav) {
    case Vysledek::Stav::ulozeno:
      return Ulozeni::ulozeno;
    case Vysledek::Stav::obsazeno:
      return Ulozeni::obsazeno;
    case Vysledek::Stav::dal:
    case Vysledek::Stav::nejde:
    case Vysledek::Stav::selhalo:
      break;
  }
  throw std::runtime_error(zprava(vysledek));
}

// Names what failed, and exactly what the failure left on the disk.
std::string Ukladani::zprava(const Vysledek& vysledek) const {
  if (vysledek.pri_vytvoreni)
    return "nelze vytvořit " + cesta_ + ": " + popis_chyby(vysledek.chyba);
  const Zbytek& zbytek = vysledek.zbytek;
  return zprava_o_selhani(
      cesta_, vysledek.chyba != 0 ? popis_chyby(vysledek.chyba) : "",
      zbytek.pod_jmenem, zbytek.docasny ? na_utf8(docasny_) : "",
      zbytek.docasny ? popis_chyby(zbytek.chyba) : "");
}

// Why `cesta` would make the system create some other file than the one it
// names, or an empty view if it can be used as it stands.
std::string_view vada_nazvu(const std::string& cesta) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos) return "název obsahuje znak NUL";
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
    return "název obsahuje dvojtečku, která ve Windows označuje datový proud";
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

// Whether anything at all is at `cesta`; a link or junction counts as
// itself, even when its target is missing.
bool existuje(const std::string& cesta) {
  if (nazev_zarizeni(cesta)) return true;
  // Reports a link or junction itself, without following it.
  if (GetFileAttributesW(na_utf16(cesta).c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  DWORD kod = GetLastError();
  if (kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND) return false;
  selhalo(kod, "nelze zjistit, zda existuje " + cesta);
}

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

// The folder of a save, held open from the check of the name to the end of
// the save, shared for reading and writing but not for deletion: meanwhile
// nobody can rename or remove it, or a folder on the way to it. Where it
// can't be opened so (missing, or open elsewhere for deletion), the save
// goes on without the hold.
class DrzenaSlozka {
 public:
  explicit DrzenaSlozka(const std::string& cesta)
      : h_(CreateFileW(slozka_cesty(cesta).c_str(), FILE_LIST_DIRECTORY,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}

 private:
  Rukojet h_;
};

}  // namespace

const std::string_view konec_radku = "\r\n";
const std::string_view oddelovace_slozek = "\\/:";

Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  std::string_view vada = vada_nazvu(cesta);
  if (!vada.empty())
    throw std::runtime_error("nelze vytvořit soubor: " + std::string(vada));
  if (prilis_dlouhy(na_utf16(cesta)))
    selhalo(ERROR_FILENAME_EXCED_RANGE, "nelze vytvořit " + cesta);
  const DrzenaSlozka slozka(cesta);
  // Before any creation, so that a name taken in a folder that can't be
  // written is asked again for, as anywhere.
  if (existuje(cesta)) return Ulozeni::obsazeno;
  return Ukladani(cesta, obsah).proved();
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
