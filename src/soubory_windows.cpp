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

}  // namespace

const std::string_view konec_radku = "\r\n";
const std::string_view oddelovace_slozek = "\\/:";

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

bool existuje(const std::string& cesta) {
  if (nazev_zarizeni(cesta)) return true;
  // Reports a link or junction itself, without following it.
  if (GetFileAttributesW(na_utf16(cesta).c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  DWORD kod = GetLastError();
  if (kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND) return false;
  selhalo(kod, "nelze zjistit, zda existuje " + cesta);
}

// The sheet is written to a hidden temporary file beside its final place,
// synced, and only then renamed to its name, so that whatever ends the
// program, no partial file is ever under the user's name.
bool uloz_novy(const std::string& cesta, std::string_view obsah) {
  const std::wstring nazev = na_utf16(cesta);
  std::wstring docasny;
  std::random_device nahoda;
  DWORD chyba = 0;
  DWORD chyba_mazani = 0;
  {
    Ukladani ukladam;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int pokus = 0; h == INVALID_HANDLE_VALUE && pokus < 100; ++pokus) {
      std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
      docasny = na_utf16(docasny_nazev(cesta, cislo, "\\/:"));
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
      return false;
    }
    chyba = zapis_na_disk(h, obsah);
    if (chyba == 0) {
      switch (pojmenuj(docasny, nazev, &chyba)) {
        case Pojmenovani::obsazeno:
          smaz(docasny);
          return false;
        case Pojmenovani::spojeno:
          // The temporary name goes, or the sheet goes with it, so that a
          // failure is never reported with the sheet saved.
          chyba = smaz(docasny);
          if (chyba != 0) {
            smaz(nazev);
            chyba_mazani = chyba;
          }
          break;
        case Pojmenovani::prejmenovano:
        case Pojmenovani::selhalo:
          break;
      }
    }
    if (chyba != 0 && chyba_mazani == 0) chyba_mazani = smaz(docasny);
  }
  if (chyba != 0) {
    std::string co = "nelze zapsat " + cesta + ": " + popis_chyby(chyba);
    if (chyba_mazani != 0)
      co += "; dočasný soubor " + na_utf8(docasny) +
            " zůstal na disku, nelze ho smazat: " + popis_chyby(chyba_mazani);
    throw std::runtime_error(co);
  }
  return true;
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
