#include "duvod_chyby.h"

#include <cerrno>
#include <system_error>

std::string duvod_chyby(int kod) {
  switch (kod) {
    case ENOENT:
      return "soubor nebo složka neexistuje";
    case EACCES:
      return "přístup odepřen";
    case ENOSPC:
      return "na disku není místo";
#ifdef EDQUOT
    case EDQUOT:
      return "překročena kvóta disku";
#endif
    case EROFS:
      return "systém souborů je jen pro čtení";
    case ENAMETOOLONG:
      return "název je příliš dlouhý";
    case ENOTDIR:
      return "není složka";
    case EISDIR:
      return "je složka";
    case EMLINK:
      return "příliš mnoho odkazů";
    case EIO:
      return "chyba vstupu či výstupu";
    case EPIPE:
      return "roura je přerušena";
    case EMFILE:
      return "příliš mnoho otevřených souborů";
    case EINTR:
      return "přerušeno signálem";
    default:
      return std::generic_category().message(kod);
  }
}
