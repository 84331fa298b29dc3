#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "nazvy.h"
#include "soubory.h"
#include "spolecne_windows.h"

namespace {

// Removes the file at `nazev`; the error code, or 0.
DWORD smaz(const std::wstring& nazev) {
  return DeleteFileW(nazev.c_str()) ? 0 : GetLastError();
}

// Writes `obsah` to the new file `h`, syncs and closes it; the error code of
// the first step that failed, or 0.
DWORD zapis_na_disk(HANDLE h, std::string_view obsah) {
  DWORD chyba = 0;
  if (!zapis_vse(h, obsah) || !FlushFileBuffers(h)) chyba = GetLastError();
  if (!CloseHandle(h) && chyba == 0) chyba = GetLastError();
  return chyba;
}

// How a temporary file came to its final name.
enum class Pojmenovani { spojeno, prejmenovano, obsazeno, selhalo };

// Gives the file `docasny` the name `nazev` as well, by a hard link, or
// renames it where the file system has none (FAT); neither ever replaces
// what is at `nazev`. On a failure, `*chyba` gets its code.
Pojmenovani pojmenuj(const std::wstring& docasny, const std::wstring& nazev,
                     DWORD* chyba) {
  auto obsazeno = [&](DWORD kod) {
    // A folder at the name is refused as access denied.
    return kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS ||
           (kod == ERROR_ACCESS_DENIED &&
            GetFileAttributesW(nazev.c_str()) != INVALID_FILE_ATTRIBUTES);
  };
  if (CreateHardLinkW(nazev.c_str(), docasny.c_str(), nullptr))
    return Pojmenovani::spojeno;
  if (obsazeno(GetLastError())) return Pojmenovani::obsazeno;
  if (MoveFileExW(docasny.c_str(), nazev.c_str(), MOVEFILE_WRITE_THROUGH))
    return Pojmenovani::prejmenovano;
  *chyba = GetLastError();
  return obsazeno(*chyba) ? Pojmenovani::obsazeno : Pojmenovani::selhalo;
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

}  // namespace

const std::string_view konec_radku = "\r\n";
const std::string_view oddelovace_slozek = "\\/:";

// The sheet is written to a hidden temporary file beside its final place,
// synced, and only then renamed to its name, so that whatever ends the
// program, no partial file is ever under the user's name.
Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah) {
  std::string_view vada = vada_nazvu(cesta);
  if (!vada.empty())
    throw std::runtime_error("nelze vytvořit soubor: " + std::string(vada));
  const std::wstring nazev = na_utf16(cesta);
  if (prilis_dlouhy(nazev))
    selhalo(ERROR_FILENAME_EXCED_RANGE, "nelze vytvořit " + cesta);
  // Before any creation, so that a name taken in a folder that can't be
  // written is asked again for, as anywhere.
  if (existuje(cesta)) return Ulozeni::obsazeno;
  std::wstring docasny;
  std::random_device nahoda;
  DWORD chyba = 0;
  DWORD chyba_mazani = 0;
  bool zustal_docasny = false;
  bool ulozena_postava = false;
  {
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int pokus = 0; h == INVALID_HANDLE_VALUE && pokus < 100; ++pokus) {
      std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
      docasny = na_utf16(docasny_nazev(cesta, cislo, oddelovace_slozek));
      h = CreateFileW(docasny.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
        selhalo(GetLastError(), "nelze vytvořit " + cesta);
    }
    if (h == INVALID_HANDLE_VALUE)
      selhalo(ERROR_FILE_EXISTS, "nelze vytvořit " + cesta);
    // A path through \\.\ may name a device; nothing is written into one.
    if (GetFileType(h) != FILE_TYPE_DISK) {
      CloseHandle(h);
      return Ulozeni::obsazeno;
    }
    chyba = zapis_na_disk(h, obsah);
    Pojmenovani pojmenovani = Pojmenovani::selhalo;
    if (chyba == 0) pojmenovani = pojmenuj(docasny, nazev, &chyba);
    if (pojmenovani != Pojmenovani::prejmenovano) {
      DWORD kod = smaz(docasny);
      // One already gone is no leftover.
      if (kod != 0 && kod != ERROR_FILE_NOT_FOUND) {
        chyba_mazani = kod;
        zustal_docasny = true;
        // The sheet that has its name keeps it.
        ulozena_postava = pojmenovani == Pojmenovani::spojeno;
      }
    }
    if (pojmenovani == Pojmenovani::obsazeno) {
      if (!zustal_docasny) return Ulozeni::obsazeno;
      chyba = 0;
    }
  }
  if (chyba == 0 && !zustal_docasny) return Ulozeni::ulozeno;
  throw std::runtime_error(zprava_o_selhani(
      cesta, chyba != 0 ? popis_chyby(chyba) : "",
      ulozena_postava ? PodJmenem::cela_postava : PodJmenem::nic,
      zustal_docasny ? na_utf8(docasny) : "",
      zustal_docasny ? popis_chyby(chyba_mazani) : ""));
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
