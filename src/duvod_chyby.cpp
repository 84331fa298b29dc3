#include "duvod_chyby.h"

#include <cerrno>
#include <system_error>

std::string duvod_chyby(int kod) {
  switch (kod) {
    case ENOENT:
      return "soubor nebo složka neexistuje";
    case EACCES:
      return "přístup odepřen";
    case EPERM:
      return "operace není dovolena";
    case ENOSPC:
      return "na disku není dost místa";
#ifdef EDQUOT
    case EDQUOT:
      return "překročena kvóta disku";
#endif
    case EFBIG:
      return "soubor by byl větší, než je dovoleno";
    case EROFS:
      return "souborový systém je jen pro čtení";
    case ENAMETOOLONG:
      return "název je příliš dlouhý";
    case EINVAL:
      return "souborový systém takový název či operaci nepřijímá";
    case ENOTDIR:
      return "část cesty není složka";
    case EISDIR:
      return "je to složka";
    case ENOTEMPTY:
      return "složka není prázdná";
    case EEXIST:
      return "soubor již existuje";
    case EMLINK:
      return "příliš mnoho pevných odkazů";
#ifdef ELOOP
    case ELOOP:
      return "příliš mnoho symbolických odkazů v cestě, možná smyčka";
#endif
    case EXDEV:
      return "soubory nejsou na stejném souborovém systému";
    case EBUSY:
      return "soubor nebo složka se právě používá";
#ifdef ETXTBSY
    case ETXTBSY:
      return "soubor se právě používá jako program";
#endif
#ifdef ESTALE
    case ESTALE:
      return "soubor na síťovém disku už neplatí";
#endif
    case EIO:
      return "chyba vstupu či výstupu";
    case ENXIO:
      return "zařízení nebo adresa neexistuje";
    case ENODEV:
      return "takové zařízení neexistuje";
    case EPIPE:
      return "roura je přerušena";
    case EMFILE:
      return "příliš mnoho otevřených souborů";
    case ENFILE:
      return "příliš mnoho otevřených souborů v systému";
    case ENOMEM:
      return "nedostatek paměti";
    case EINTR:
      return "přerušeno signálem";
    case EAGAIN:
      return "prostředek je dočasně nedostupný";
    case EBADF:
      return "neplatný popisovač souboru";
    case EFAULT:
      return "neplatná adresa";
#ifdef EOVERFLOW
    case EOVERFLOW:
      return "hodnota je příliš velká";
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
      return "operace není podporována";
#endif
    case ENOSYS:
      return "systém tuto funkci nemá";
#ifdef EDESTADDRREQ
    case EDESTADDRREQ:
      return "chybí cílová adresa";
#endif
    default:
      return std::generic_category().message(kod);
  }
}

std::string duvod_chyby_ulozeni(const Chyba& chyba) {
  const int kod = static_cast<int>(chyba.kod);
  // Whatever is at the name is asked again for, so a creation misses only
  // a folder on the way; later, something went away meanwhile.
  if (kod == ENOENT) {
    if (chyba.krok == Krok::slozka || chyba.krok == Krok::vytvoreni)
      return "složka neexistuje";
    return "soubor nebo složka mezitím zmizely";
  }
  return duvod_chyby(kod);
}
