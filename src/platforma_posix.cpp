#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "nazvy.h"
#include "platforma.h"

namespace {

[[noreturn]] void selhalo(int kod, const std::string& co) {
  throw std::system_error(kod, std::generic_category(), co);
}

// Whether a call on `fd` that failed may be tried again: it was interrupted,
// or `fd` was left non-blocking by another program and now is ready for
// `udalost` again.
bool zkus_znovu(int fd, short udalost) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd cekani{fd, udalost, 0};
  while (::poll(&cekani, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// write() may take less than it was given, or be interrupted.
bool zapis_vse(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t zapsano = ::write(fd, data.data(), data.size());
    if (zapsano < 0) {
      if (zkus_znovu(fd, POLLOUT)) continue;
      return false;
    }
    if (zapsano == 0) {
      // A write that takes nothing (a broken file system) would be tried
      // for ever.
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(zapsano));
  }
  return true;
}

// The signals that end the program when the user interrupts it, held back
// while this lives; one that arrived meanwhile takes effect at its end.
class ZadrzenaPreruseni {
 public:
  ZadrzenaPreruseni() {
    sigset_t preruseni;
    sigemptyset(&preruseni);
    sigaddset(&preruseni, SIGINT);
    sigaddset(&preruseni, SIGTERM);
    sigaddset(&preruseni, SIGHUP);
    sigprocmask(SIG_BLOCK, &preruseni, &puvodni_);
  }
  ~ZadrzenaPreruseni() { sigprocmask(SIG_SETMASK, &puvodni_, nullptr); }
  ZadrzenaPreruseni(const ZadrzenaPreruseni&) = delete;
  ZadrzenaPreruseni& operator=(const ZadrzenaPreruseni&) = delete;

 private:
  sigset_t puvodni_;
};

// The folder that holds the entry `cesta`.
std::string slozka(const std::string& cesta) {
  std::size_t lomitko = cesta.rfind('/');
  if (lomitko == std::string::npos) return ".";
  if (lomitko == 0) return "/";
  return cesta.substr(0, lomitko);
}

// Makes a new entry in `cesta`, or the removal of one, survive a power loss.
// Some file systems refuse to open or sync a folder; the file itself is
// synced already, so that is no failure.
void synchronizuj_slozku(const std::string& cesta) {
  int fd = ::open(cesta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Puts what was written to `fd` on the disk. On macOS only F_FULLFSYNC gets
// it past the disk's own cache; where that is refused, fsync is the best
// there is.
bool synchronizuj(int fd) {
#ifdef F_FULLFSYNC
  if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Writes `obsah` to `fd` and syncs it; the error code, or 0.
int zapis_na_disk(int fd, std::string_view obsah) {
  if (!zapis_vse(fd, obsah) || !synchronizuj(fd)) return errno;
  return 0;
}

// What one way of saving came to.
enum class Vysledek {
  ulozeno,   // the file is whole under its name
  obsazeno,  // something else took the name first; nothing was left
  nejde,     // the file system can't do it this way; nothing was left
  selhalo,   // a failure, recorded in the Ukladani
};

// One save of a new file. The sheet is written where nobody sees it, synced,
// and only then given its name, so that whatever ends the program, even a
// power cut, the name holds the whole sheet or nothing.
class Ukladani {
 public:
  Ukladani(const std::string& cesta, std::string_view obsah)
      : cesta_(cesta), obsah_(obsah), slozka_(slozka(cesta)) {}

  // False if something is already at the name; throws on a failure.
  bool proved();

 private:
  Vysledek bez_jmena();
  Vysledek pres_docasny();
  Vysledek primo();
  Vysledek nevytvoreno(int kod);
  Vysledek nezapsano(int kod);
  void smaz(const std::string& nazev);

  const std::string& cesta_;
  std::string_view obsah_;
  const std::string slozka_;
  std::string docasny_;
  int chyba_ = 0;
  bool pri_vytvoreni_ = false;
  int chyba_mazani_ = 0;
  const std::string* zustal_ = nullptr;  // a name that could not be removed
};

Vysledek Ukladani::nevytvoreno(int kod) {
  chyba_ = kod;
  pri_vytvoreni_ = true;
  return Vysledek::selhalo;
}

Vysledek Ukladani::nezapsano(int kod) {
  chyba_ = kod;
  return Vysledek::selhalo;
}

void Ukladani::smaz(const std::string& nazev) {
  if (::unlink(nazev.c_str()) == 0 || chyba_mazani_ != 0) return;
  chyba_mazani_ = errno;
  zustal_ = &nazev;
}

// An unnamed file in the folder, linked to its name once it is on the disk.
// It vanishes with the process should anything end it before.
Vysledek Ukladani::bez_jmena() {
#ifdef O_TMPFILE
  // The link is made through /proc; without it, another way is taken.
  if (::access("/proc/self/fd", X_OK) != 0) return Vysledek::nejde;
  int fd = ::open(slozka_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      return Vysledek::nejde;
    return nevytvoreno(errno);
  }
  std::array<char, 32> odkaz{};
  std::snprintf(odkaz.data(), odkaz.size(), "/proc/self/fd/%d", fd);
  int kod = zapis_na_disk(fd, obsah_);
  if (kod == 0 && ::linkat(AT_FDCWD, odkaz.data(), AT_FDCWD, cesta_.c_str(),
                           AT_SYMLINK_FOLLOW) != 0)
    kod = errno;
  if (kod != 0) {
    ::close(fd);
    // linkat never replaces what is there.
    if (kod == EEXIST) return Vysledek::obsazeno;
    return nezapsano(kod);
  }
  if (::close(fd) != 0) {
    kod = errno;
    smaz(cesta_);
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
#else
  return Vysledek::nejde;
#endif
}

// A hidden temporary file, given the final name by a link or a rename that
// never replaces anything, then removed.
Vysledek Ukladani::pres_docasny() {
  std::random_device nahoda;
  int fd = -1;
  for (int pokus = 0; fd < 0 && pokus < 100; ++pokus) {
    std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
    docasny_ = docasny_nazev(cesta_, cislo, "/");
    fd =
        ::open(docasny_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nevytvoreno(errno);
  }
  if (fd < 0) return nevytvoreno(EEXIST);
  int kod = zapis_na_disk(fd, obsah_);
  if (::close(fd) != 0 && kod == 0) kod = errno;
  if (kod != 0) {
    smaz(docasny_);
    return nezapsano(kod);
  }
  if (::link(docasny_.c_str(), cesta_.c_str()) != 0) {
    kod = errno;
#ifdef RENAME_NOREPLACE
    // FAT has no hard links, but can rename without replacing.
    if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS) {
      if (::renameat2(AT_FDCWD, docasny_.c_str(), AT_FDCWD, cesta_.c_str(),
                      RENAME_NOREPLACE) == 0)
        return Vysledek::ulozeno;
      kod = errno;
      if (kod == EINVAL || kod == ENOSYS) kod = EOPNOTSUPP;
    }
#endif
    smaz(docasny_);
    if (kod == EEXIST) return Vysledek::obsazeno;
    if (kod == EPERM || kod == EOPNOTSUPP || kod == ENOSYS)
      return Vysledek::nejde;
    return nezapsano(kod);
  }
  if (::unlink(docasny_.c_str()) != 0) {
    kod = errno;
    smaz(cesta_);
    if (chyba_mazani_ == 0) {
      chyba_mazani_ = kod;
      zustal_ = &docasny_;
    }
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
}

// The last resort: the file is created under its name and written there.
Vysledek Ukladani::primo() {
  int fd =
      ::open(cesta_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Vysledek::obsazeno;
    return nevytvoreno(errno);
  }
  int kod = zapis_na_disk(fd, obsah_);
  if (::close(fd) != 0 && kod == 0) kod = errno;
  if (kod != 0) {
    smaz(cesta_);
    return nezapsano(kod);
  }
  return Vysledek::ulozeno;
}

bool Ukladani::proved() {
  Vysledek vysledek = Vysledek::nejde;
  {
    // Nothing between a creation and the removal of what failed may
    // allocate, so that running out of memory can't leave a file behind.
    ZadrzenaPreruseni zadrzena;
    vysledek = bez_jmena();
    if (vysledek == Vysledek::nejde) vysledek = pres_docasny();
    if (vysledek == Vysledek::nejde) vysledek = primo();
    // Before an interrupt held back meanwhile ends the program.
    synchronizuj_slozku(slozka_);
  }
  if (vysledek != Vysledek::selhalo) return vysledek == Vysledek::ulozeno;
  const std::string duvod = std::generic_category().message(chyba_);
  if (pri_vytvoreni_)
    throw std::runtime_error("nelze vytvořit " + cesta_ + ": " + duvod);
  std::string co = "nelze zapsat " + cesta_ + ": " + duvod;
  if (zustal_ == &cesta_)
    co += "; neúplný soubor " + cesta_ + " zůstal na disku, nelze ho smazat: " +
          std::generic_category().message(chyba_mazani_);
  else if (zustal_ != nullptr)
    co += "; dočasný soubor " + *zustal_ +
          " zůstal na disku, nelze ho smazat: " +
          std::generic_category().message(chyba_mazani_);
  throw std::runtime_error(co);
}

// The terminal as the program found it, given back on every way out that
// the program can see; the flags say what is to be undone, and are read by
// signal handlers.
termios puvodni_rezim;
volatile std::sig_atomic_t rezim_zmenen = 0;
volatile std::sig_atomic_t vkladani_zapnuto = 0;
volatile std::sig_atomic_t okno_zmeneno = 0;
volatile std::sig_atomic_t pokracovano = 0;
// A signal handler writes a byte here, so that a wait for keys wakes for it
// whenever it came, even just before the wait began.
std::array<int, 2> budik = {-1, -1};

constexpr std::string_view vkladani_zap = "\x1b[?2004h";
constexpr std::string_view vkladani_vyp = "\x1b[?2004l";

// Safe in a signal handler.
void vrat_terminal() {
  if (vkladani_zapnuto != 0) {
    zapis_vse(STDOUT_FILENO, vkladani_vyp);
    vkladani_zapnuto = 0;
  }
  if (rezim_zmenen != 0) {
    // TCSANOW: keys typed ahead stay for whatever reads next.
    ::tcsetattr(STDIN_FILENO, TCSANOW, &puvodni_rezim);
    rezim_zmenen = 0;
  }
}

void vzbud() {
  int chyba = errno;
  if (::write(budik[1], "", 1) < 0) {
    // The pipe is full: a wake-up is waiting already.
  }
  errno = chyba;
}

// Lets `signal` take its default action on the program, the terminal given
// back first.
void signalem_vychozim(int signal) {
  vrat_terminal();
  struct sigaction vychozi {};
  sigemptyset(&vychozi.sa_mask);
  vychozi.sa_handler = SIG_DFL;
  struct sigaction puvodni {};
  ::sigaction(signal, &vychozi, &puvodni);
  sigset_t jen_tento;
  sigemptyset(&jen_tento);
  sigaddset(&jen_tento, signal);
  ::sigprocmask(SIG_UNBLOCK, &jen_tento, nullptr);
  ::raise(signal);
  // Only a stop comes back here, once the program goes on.
  ::sigaction(signal, &puvodni, nullptr);
}

void pri_ukonceni(int signal) { signalem_vychozim(signal); }

void pri_zastaveni(int signal) {
  int chyba = errno;
  signalem_vychozim(signal);
  errno = chyba;
}

void pri_pokracovani(int /*signal*/) {
  pokracovano = 1;
  vzbud();
}

void pri_zmene_okna(int /*signal*/) {
  okno_zmeneno = 1;
  vzbud();
}

bool ignorovan(int signal) {
  struct sigaction puvodni {};
  ::sigaction(signal, nullptr, &puvodni);
  return puvodni.sa_handler == SIG_IGN;
}

void nastav_obsluhu(int signal, void (*obsluha)(int)) {
  struct sigaction akce {};
  sigemptyset(&akce.sa_mask);
  akce.sa_handler = obsluha;
  // A read that a resize or a stop interrupts goes on by itself.
  akce.sa_flags = SA_RESTART;
  ::sigaction(signal, &akce, nullptr);
}

void priprav_budik() {
  if (::pipe(budik.data()) != 0) selhalo(errno, "nelze nastavit terminál");
  for (int fd : budik) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

// Keys one at a time, unechoed, with no signal made of them, and output
// with its line feeds, whatever mode another program left the terminal in.
termios rezim_editoru() {
  termios rezim = puvodni_rezim;
  rezim.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  rezim.c_iflag &=
      ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  rezim.c_oflag |= OPOST | ONLCR;
  rezim.c_cc[VMIN] = 1;
  rezim.c_cc[VTIME] = 0;
  return rezim;
}

}  // namespace

void priprav_proces() { ::signal(SIGXFSZ, SIG_IGN); }

const std::string_view konec_radku = "\n";

std::size_t cti_vstup(char* data, std::size_t n) {
  for (;;) {
    ssize_t precteno = ::read(STDIN_FILENO, data, n);
    if (precteno >= 0) return static_cast<std::size_t>(precteno);
    if (!zkus_znovu(STDIN_FILENO, POLLIN))
      selhalo(errno, "nelze číst standardní vstup");
  }
}

void pis_vystup(std::string_view data) {
  if (!zapis_vse(STDOUT_FILENO, data))
    selhalo(errno, "nelze zapisovat na standardní výstup");
}

void pis_chybu(std::string_view data) { zapis_vse(STDERR_FILENO, data); }

bool na_terminalu() {
  return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

void vrat_vstup(std::size_t n) {
  struct stat udaje;
  if (n == 0 || ::fstat(STDIN_FILENO, &udaje) != 0 || !S_ISREG(udaje.st_mode))
    return;
  ::lseek(STDIN_FILENO, -static_cast<off_t>(n), SEEK_CUR);
}

std::string_view vada_nazvu(const std::string& cesta) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos) return "název obsahuje znak NUL";
  return {};
}

bool existuje(const std::string& cesta) {
  struct stat udaje;
  if (::lstat(cesta.c_str(), &udaje) == 0) return true;
  // A missing folder on the way is left for the creation to report.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  selhalo(errno, "nelze zjistit, zda existuje " + cesta);
}

bool uloz_novy(const std::string& cesta, std::string_view obsah) {
  return Ukladani(cesta, obsah).proved();
}

bool editor_na_terminalu() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return false;
  const char* terminal = std::getenv("TERM");
  return terminal != nullptr && *terminal != '\0' &&
         std::strcmp(terminal, "dumb") != 0;
}

void zacni_editaci(bool znovu) {
  static bool pripraveno = false;
  if (!pripraveno) {
    if (::tcgetattr(STDIN_FILENO, &puvodni_rezim) != 0)
      selhalo(errno, "nelze nastavit terminál");
    priprav_budik();
    pripraveno = true;
    std::atexit(vrat_terminal);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      if (!ignorovan(signal)) nastav_obsluhu(signal, pri_ukonceni);
    }
    if (!ignorovan(SIGTSTP)) nastav_obsluhu(SIGTSTP, pri_zastaveni);
    nastav_obsluhu(SIGCONT, pri_pokracovani);
    nastav_obsluhu(SIGWINCH, pri_zmene_okna);
  }
  if (rezim_zmenen == 0 || znovu) {
    termios rezim = rezim_editoru();
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &rezim) != 0)
      selhalo(errno, "nelze nastavit terminál");
    rezim_zmenen = 1;
  }
  if (vkladani_zapnuto == 0 || znovu) {
    pis_vystup(vkladani_zap);
    vkladani_zapnuto = 1;
  }
}

void prestan_editovat() {
  if (vkladani_zapnuto == 0) return;
  vkladani_zapnuto = 0;
  pis_vystup(vkladani_vyp);
}

long cti_klavesy(char* data, std::size_t n, int cekat_ms) {
  std::array<pollfd, 2> cekani{
      {{STDIN_FILENO, POLLIN, 0}, {budik[0], POLLIN, 0}}};
  int pripraveno = ::poll(cekani.data(), cekani.size(), cekat_ms);
  if (pripraveno < 0) {
    if (errno == EINTR) return -2;
    selhalo(errno, "nelze číst z terminálu");
  }
  if (pripraveno == 0) return -1;
  if (cekani[1].revents != 0) {
    std::array<char, 64> zbytek{};
    while (::read(budik[0], zbytek.data(), zbytek.size()) > 0) {
    }
    return -2;
  }
  ssize_t precteno = ::read(STDIN_FILENO, data, n);
  if (precteno >= 0) return static_cast<long>(precteno);
  if (errno == EINTR || errno == EAGAIN) return -2;
  // A terminal that hung up reads as an error.
  if (errno == EIO) return 0;
  selhalo(errno, "nelze číst z terminálu");
}

bool klavesy_cekaji() {
  pollfd cekani{STDIN_FILENO, POLLIN, 0};
  return ::poll(&cekani, 1, 0) > 0;
}

Okno okno_terminalu() {
  winsize okno{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &okno) != 0) return {};
  return {okno.ws_col, okno.ws_row};
}

bool okno_se_zmenilo() {
  if (okno_zmeneno == 0) return false;
  okno_zmeneno = 0;
  return true;
}

bool pokracuje_po_zastaveni() {
  if (pokracovano == 0) return false;
  pokracovano = 0;
  return true;
}

bool klavesa_ukonci(bool preruseni) {
  return !ignorovan(preruseni ? SIGINT : SIGQUIT);
}

// As the terminal does, the signal goes to the whole foreground process
// group, such as a script that started the program.
void ukonci_klavesou(bool preruseni) {
  int signal = preruseni ? SIGINT : SIGQUIT;
  vrat_terminal();
  ::kill(0, signal);
  signalem_vychozim(signal);
}

// The handler of the stop gives the terminal back.
void pozastav_se() {
  if (!ignorovan(SIGTSTP)) ::kill(0, SIGTSTP);
}

std::string domovska_slozka() {
  const char* domov = std::getenv("HOME");
  return domov != nullptr ? domov : "";
}

std::vector<Polozka> polozky_slozky(const std::string& slozka) {
  std::vector<Polozka> polozky;
  DIR* adresar = ::opendir(slozka.empty() ? "." : slozka.c_str());
  if (adresar == nullptr) return polozky;
  while (const dirent* polozka = ::readdir(adresar)) {
    struct stat udaje {};
    // A link to a folder is a folder too.
    bool je_slozka =
        ::fstatat(::dirfd(adresar), polozka->d_name, &udaje, 0) == 0 &&
        S_ISDIR(udaje.st_mode);
    polozky.push_back({polozka->d_name, je_slozka});
  }
  ::closedir(adresar);
  return polozky;
}

// The program's own editor completes file names here.
void doplnuj_nazvy_souboru(bool /*ano*/) {}

void pred_koncem(int /*stav*/) {}
