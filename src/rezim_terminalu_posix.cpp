#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "druh_terminalu.h"
#include "rezim_terminalu.h"
#include "spolecne_posix.h"

namespace {

// The terminal as the program found it, given back on every way out that
// the program can see; the flags say what is to be undone, and are read by
// signal handlers.
termios puvodni_rezim;
// Which mode the terminal is in, if not the one it was found in.
constexpr std::sig_atomic_t rezim_editace = 1;
constexpr std::sig_atomic_t rezim_mezi_otazkami = 2;
volatile std::sig_atomic_t rezim_zmenen = 0;
volatile std::sig_atomic_t vkladani_zapnuto = 0;
volatile std::sig_atomic_t okno_zmeneno = 0;
volatile std::sig_atomic_t pokracovano = 0;
// A signal handler writes a byte here, so that a wait for keys wakes for it
// whenever it came, even just before the wait began.
std::array<int, 2> budik = {-1, -1};

constexpr std::string_view vkladani_vyp = "\x1b[?2004l";

// Safe in a signal handler, so it writes to standard output itself, aside
// from what the program writes.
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

// Keys one at a time, unechoed, with no signal made of them (but where
// `signaly`), and output with its line feeds, whatever mode another program
// left the terminal in.
termios rezim_editoru(bool signaly = false) {
  termios rezim = puvodni_rezim;
  rezim.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  if (signaly) rezim.c_lflag |= ISIG;
  rezim.c_iflag &=
      ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  rezim.c_oflag |= OPOST | ONLCR;
  rezim.c_cc[VMIN] = 1;
  rezim.c_cc[VTIME] = 0;
  return rezim;
}

}  // namespace

bool editor_na_terminalu() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return false;
  const char* terminal = std::getenv("TERM");
  if (terminal == nullptr) return false;
  // Terminals that take no ANSI sequences: the editor's would show as text.
  const std::string_view nazev = terminal;
  return !nazev.empty() && nazev != "dumb" && nazev != "unknown" &&
         nazev.substr(0, 4) != "vt52";
}

void priprav_terminal() {
  static bool pripraveno = false;
  if (pripraveno) return;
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

bool terminal_ma_vkladani_znaku() {
  const char* terminal = std::getenv("TERM");
  return terminal != nullptr && ma_vkladani_znaku(terminal);
}

ZnakyTerminalu znaky_terminalu() {
  auto znak = [](cc_t hodnota) -> char32_t {
    return hodnota == _POSIX_VDISABLE ? 0 : hodnota;
  };
  ZnakyTerminalu znaky;
  znaky.preruseni = znak(puvodni_rezim.c_cc[VINTR]);
  znaky.ukonceni = znak(puvodni_rezim.c_cc[VQUIT]);
  znaky.pozastaveni = znak(puvodni_rezim.c_cc[VSUSP]);
  znaky.konec = znak(puvodni_rezim.c_cc[VEOF]);
  znaky.mazani = znak(puvodni_rezim.c_cc[VERASE]);
  znaky.mazani_slova = znak(puvodni_rezim.c_cc[VWERASE]);
  znaky.mazani_radku = znak(puvodni_rezim.c_cc[VKILL]);
  return znaky;
}

void nastav_rezim_editace(bool znovu) {
  if (rezim_zmenen == rezim_editace && !znovu) return;
  termios rezim = rezim_editoru();
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &rezim) != 0)
    selhalo(errno, "nelze nastavit terminál");
  rezim_zmenen = rezim_editace;
  // The editor turns bracketed paste on for the answer.
  vkladani_zapnuto = 1;
}

void nastav_rezim_mezi_otazkami() {
  // A terminal that can't take it, as one that hung up, stays as it is:
  // the keys it sends no more would give no signal anyway.
  termios rezim = rezim_editoru(true);
  // The editor turns bracketed paste off as the answer ends.
  vkladani_zapnuto = 0;
  if (rezim_zmenen == rezim_editace &&
      ::tcsetattr(STDIN_FILENO, TCSANOW, &rezim) == 0)
    rezim_zmenen = rezim_mezi_otazkami;
}

bool terminal_ma_vkladani() { return true; }

bool editor_kresli_jinam() { return false; }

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
  // A terminal that hung up fails a read with EIO: that is the end of input.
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
bool pozastav_se() {
  if (!ignorovan(SIGTSTP)) ::kill(0, SIGTSTP);
  return true;
}

void zobraz(std::string_view bajty, Vystup* vystup) {
  vystup->pis(bajty);
  vystup->vyprazdni();
}
