#include "duvod_chyby.h"

#include <cerrno>
#include <cstdio>
#include <string>

std::string_view duvod_chyby(int kod, MistoDuvodu* misto) {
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
    case ESRCH:
      return "takový proces neexistuje";
    case E2BIG:
      return "seznam argumentů je příliš dlouhý";
    case ENOEXEC:
      return "chybný formát spustitelného souboru";
    case ECHILD:
      return "žádné podřízené procesy";
#ifdef ENOTBLK
    case ENOTBLK:
      return "je třeba blokové zařízení";
#endif
    case ENOTTY:
      return "nevhodná operace pro toto zařízení";
    case ESPIPE:
      return "v tomto souboru nelze měnit pozici";
    case EDOM:
      return "argument je mimo definiční obor";
    case ERANGE:
      return "výsledek je mimo rozsah";
    case EDEADLK:
      return "zabráněno uváznutí při zamykání";
    case ENOLCK:
      return "nejsou k dispozici žádné zámky";
#ifdef ENOMSG
    case ENOMSG:
      return "žádná zpráva požadovaného typu";
#endif
#ifdef EIDRM
    case EIDRM:
      return "identifikátor byl odstraněn";
#endif
#ifdef ECHRNG
    case ECHRNG:
      return "číslo kanálu je mimo rozsah";
#endif
#ifdef EL2NSYNC
    case EL2NSYNC:
      return "úroveň 2 není synchronizována";
#endif
#ifdef EL3HLT
    case EL3HLT:
      return "úroveň 3 je zastavena";
#endif
#ifdef EL3RST
    case EL3RST:
      return "úroveň 3 byla vynulována";
#endif
#ifdef ELNRNG
    case ELNRNG:
      return "číslo spoje je mimo rozsah";
#endif
#ifdef EUNATCH
    case EUNATCH:
      return "ovladač protokolu není připojen";
#endif
#ifdef ENOCSI
    case ENOCSI:
      return "struktura CSI není k dispozici";
#endif
#ifdef EL2HLT
    case EL2HLT:
      return "úroveň 2 je zastavena";
#endif
#ifdef EBADE
    case EBADE:
      return "neplatná výměna";
#endif
#ifdef EBADR
    case EBADR:
      return "neplatný popisovač požadavku";
#endif
#ifdef EXFULL
    case EXFULL:
      return "výměna je plná";
#endif
#ifdef ENOANO
    case ENOANO:
      return "chybí anoda";
#endif
#ifdef EBADRQC
    case EBADRQC:
      return "neplatný kód požadavku";
#endif
#ifdef EBADSLT
    case EBADSLT:
      return "neplatná pozice";
#endif
#ifdef EBFONT
    case EBFONT:
      return "chybný formát souboru písma";
#endif
#ifdef ENOSTR
    case ENOSTR:
      return "zařízení není proudem";
#endif
#ifdef ENODATA
    case ENODATA:
      return "data nejsou k dispozici";
#endif
#ifdef ETIME
    case ETIME:
      return "časovač vypršel";
#endif
#ifdef ENOSR
    case ENOSR:
      return "došly prostředky proudů";
#endif
#ifdef ENONET
    case ENONET:
      return "počítač není v síti";
#endif
#ifdef ENOPKG
    case ENOPKG:
      return "balíček není nainstalován";
#endif
#ifdef EREMOTE
    case EREMOTE:
      return "objekt je vzdálený";
#endif
#ifdef ENOLINK
    case ENOLINK:
      return "spojení bylo přerušeno";
#endif
#ifdef EADV
    case EADV:
      return "chyba oznámení";
#endif
#ifdef ESRMNT
    case ESRMNT:
      return "chyba připojení vzdáleného prostředku";
#endif
#ifdef ECOMM
    case ECOMM:
      return "chyba komunikace při odesílání";
#endif
#ifdef EPROTO
    case EPROTO:
      return "chyba protokolu";
#endif
#ifdef EMULTIHOP
    case EMULTIHOP:
      return "pokus o spojení přes více uzlů";
#endif
#ifdef EDOTDOT
    case EDOTDOT:
      return "chyba vzdáleného souborového systému RFS";
#endif
#ifdef EBADMSG
    case EBADMSG:
      return "chybná zpráva";
#endif
#ifdef ENOTUNIQ
    case ENOTUNIQ:
      return "název není v síti jedinečný";
#endif
#ifdef EBADFD
    case EBADFD:
      return "popisovač souboru je v chybném stavu";
#endif
#ifdef EREMCHG
    case EREMCHG:
      return "vzdálená adresa se změnila";
#endif
#ifdef ELIBACC
    case ELIBACC:
      return "potřebnou sdílenou knihovnu nelze otevřít";
#endif
#ifdef ELIBBAD
    case ELIBBAD:
      return "sdílená knihovna je poškozena";
#endif
#ifdef ELIBSCN
    case ELIBSCN:
      return "sekce .lib v a.out je poškozena";
#endif
#ifdef ELIBMAX
    case ELIBMAX:
      return "pokus připojit příliš mnoho sdílených knihoven";
#endif
#ifdef ELIBEXEC
    case ELIBEXEC:
      return "sdílenou knihovnu nelze spustit přímo";
#endif
    case EILSEQ:
      return "neplatný nebo neúplný vícebajtový znak";
#ifdef ERESTART
    case ERESTART:
      return "přerušené volání systému je třeba zopakovat";
#endif
#ifdef ESTRPIPE
    case ESTRPIPE:
      return "chyba roury proudů";
#endif
#ifdef EUSERS
    case EUSERS:
      return "příliš mnoho uživatelů";
#endif
#ifdef ENOTSOCK
    case ENOTSOCK:
      return "operace soketu na něčem, co není soket";
#endif
#ifdef EMSGSIZE
    case EMSGSIZE:
      return "zpráva je příliš dlouhá";
#endif
#ifdef EPROTOTYPE
    case EPROTOTYPE:
      return "protokol nevhodného typu pro soket";
#endif
#ifdef ENOPROTOOPT
    case ENOPROTOOPT:
      return "volba protokolu není k dispozici";
#endif
#ifdef EPROTONOSUPPORT
    case EPROTONOSUPPORT:
      return "protokol není podporován";
#endif
#ifdef ESOCKTNOSUPPORT
    case ESOCKTNOSUPPORT:
      return "typ soketu není podporován";
#endif
#ifdef EPFNOSUPPORT
    case EPFNOSUPPORT:
      return "rodina protokolů není podporována";
#endif
#ifdef EAFNOSUPPORT
    case EAFNOSUPPORT:
      return "protokol nepodporuje tuto rodinu adres";
#endif
#ifdef EADDRINUSE
    case EADDRINUSE:
      return "adresa se již používá";
#endif
#ifdef EADDRNOTAVAIL
    case EADDRNOTAVAIL:
      return "požadovanou adresu nelze přidělit";
#endif
#ifdef ENETDOWN
    case ENETDOWN:
      return "síť nefunguje";
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
      return "síť je nedosažitelná";
#endif
#ifdef ENETRESET
    case ENETRESET:
      return "síť zrušila spojení";
#endif
#ifdef ECONNABORTED
    case ECONNABORTED:
      return "spojení bylo zrušeno";
#endif
#ifdef ECONNRESET
    case ECONNRESET:
      return "spojení ukončila druhá strana";
#endif
#ifdef ENOBUFS
    case ENOBUFS:
      return "pro síťová data není dost paměti";
#endif
#ifdef EISCONN
    case EISCONN:
      return "spojení je již navázáno";
#endif
#ifdef ENOTCONN
    case ENOTCONN:
      return "spojení není navázáno, například síťový disk ztratil spojení se "
             "serverem";
#endif
#ifdef ESHUTDOWN
    case ESHUTDOWN:
      return "po ukončení spojení nelze odesílat";
#endif
#ifdef ETOOMANYREFS
    case ETOOMANYREFS:
      return "příliš mnoho odkazů, nelze spojit";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
      return "čas na spojení vypršel";
#endif
#ifdef ECONNREFUSED
    case ECONNREFUSED:
      return "spojení bylo odmítnuto";
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
      return "počítač není v provozu";
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
      return "k počítači nevede žádná cesta";
#endif
#ifdef EALREADY
    case EALREADY:
      return "operace již probíhá";
#endif
#ifdef EINPROGRESS
    case EINPROGRESS:
      return "operace právě probíhá";
#endif
#ifdef EUCLEAN
    case EUCLEAN:
      return "souborový systém potřebuje opravit";
#endif
#ifdef ENOTNAM
    case ENOTNAM:
      return "není to pojmenovaný soubor typu XENIX";
#endif
#ifdef ENAVAIL
    case ENAVAIL:
      return "semafory XENIX nejsou k dispozici";
#endif
#ifdef EISNAM
    case EISNAM:
      return "je to pojmenovaný soubor typu XENIX";
#endif
#ifdef EREMOTEIO
    case EREMOTEIO:
      return "chyba vstupu či výstupu na vzdáleném počítači";
#endif
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return "v zařízení není médium";
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
      return "chybný typ média";
#endif
#ifdef ECANCELED
    case ECANCELED:
      return "operace byla zrušena";
#endif
#ifdef ENOKEY
    case ENOKEY:
      return "potřebný klíč není k dispozici";
#endif
#ifdef EKEYEXPIRED
    case EKEYEXPIRED:
      return "platnost klíče vypršela";
#endif
#ifdef EKEYREVOKED
    case EKEYREVOKED:
      return "klíč byl odvolán";
#endif
#ifdef EKEYREJECTED
    case EKEYREJECTED:
      return "služba klíč odmítla";
#endif
#ifdef EOWNERDEAD
    case EOWNERDEAD:
      return "vlastník zámku skončil";
#endif
#ifdef ENOTRECOVERABLE
    case ENOTRECOVERABLE:
      return "stav nelze obnovit";
#endif
#ifdef ERFKILL
    case ERFKILL:
      return "operaci brání vypnuté rádio";
#endif
#ifdef EHWPOISON
    case EHWPOISON:
      return "stránka paměti má chybu hardwaru";
#endif
    default: {
      // A code the system does not name, but by number.
      const int delka =
          std::snprintf(misto->data(), misto->size(), "neznámá chyba %d", kod);
      return {misto->data(), static_cast<std::size_t>(delka)};
    }
  }
}

std::string duvod_chyby(int kod) {
  MistoDuvodu misto{};
  return std::string(duvod_chyby(kod, &misto));
}

std::string_view duvod_chyby_ulozeni(const Chyba& chyba, MistoDuvodu* misto) {
  const int kod = static_cast<int>(chyba.kod);
  // Whatever is at the name is asked again for, so a creation misses only
  // a folder on the way; later, something went away meanwhile.
  if (kod == ENOENT) {
    if (chyba.krok == Krok::slozka || chyba.krok == Krok::vytvoreni)
      return "složka neexistuje";
    return "soubor nebo složka mezitím zmizely";
  }
  return duvod_chyby(kod, misto);
}
