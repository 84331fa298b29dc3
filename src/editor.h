#ifndef POSTAVY_EDITOR_H_
#define POSTAVY_EDITOR_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An entry of a folder, as completion sees it.
struct Polozka {
  std::string jmeno;
  bool slozka;
};

// The entries of the folder `slozka` ("" for the current one); none where it
// can't be read.
using Vypis = std::function<std::vector<Polozka>(const std::string& slozka)>;

// What Tab does with a file name typed so far: the text to add, and every
// name that fits (folders ending in the first of `oddelovace`, the
// characters that separate folders, and sheets without ".txt").
struct Doplneni {
  std::string pridat;
  std::vector<std::string> moznosti;
};
Doplneni dopln(const std::string& zacatek, const Vypis& vypis,
               std::string_view oddelovace = "/");

// The answers given to one question in this run, oldest first.
using Historie = std::vector<std::string>;

// The editing of an answer at a terminal, knowing no terminal: it takes the
// bytes typed and gives the bytes to write to show the line in a window of a
// given width. A line wider than the window scrolls sideways within one row,
// so that nothing depends on how a terminal wraps its last column. What was
// pasted, and what a key's sequence has begun, carries over to the next
// answer.
class Editor {
 public:
  // What a byte typed came to.
  enum class Udalost {
    nic,           // the editing goes on
    odpoved,       // Enter: the answer is whole
    konec_vstupu,  // Ctrl+D on an empty line
    preruseni,     // Ctrl+C
    ukonceni,      // Ctrl+\ .
    pozastaveni,   // Ctrl+Z
  };

  // Begins an answer to `vyzva`, in a window `sirka` columns wide (0 counts
  // as 80). The answer joins `historie`; `vypis`, where given, lets Tab
  // complete file names. Appends the prompt to `*vystup`.
  void zacni(std::string_view vyzva, Historie* historie, Vypis vypis, int sirka,
             std::string* vystup);

  // Takes one byte typed, appending to `*vystup` what it writes at once; the
  // line itself is drawn again by dokresli(), once for as many bytes as
  // have come.
  Udalost vezmi(char bajt, std::string* vystup);
  void dokresli(std::string* vystup);

  // Whether an Escape typed may be a key of its own or the start of a
  // sequence: the caller waits a little for more, then calls vyprselo().
  bool ceka_na_sekvenci() const { return stav_ == Stav::esc; }
  void vyprselo();

  // The window is now `sirka` columns wide.
  void zmen_sirku(int sirka, std::string* vystup);

  // Draws the prompt and the line again, from the start of the row.
  void prekresli(std::string* vystup);

  // The answer so far, as UTF-8, and how many of its bytes are before the
  // cursor.
  std::string odpoved() const;
  std::size_t kurzor() const;

 private:
  enum class Stav { text, esc, csi, ss3 };

  void vloz(char32_t znak);
  void vloz_utf8(const std::string& text);
  void dokonci_utf8();
  Udalost klavesa(unsigned char bajt, std::string* vystup);
  Udalost sekvence(char konec);
  Udalost potvrd(std::string* vystup);
  void doplnuj(std::string* vystup);
  void listuj(int smer);
  std::size_t vlevo(std::size_t od) const;
  std::size_t vpravo(std::size_t od) const;
  std::size_t slovo_vlevo() const;
  std::size_t slovo_vpravo() const;
  void vykresli(std::string* vystup);

  std::u32string vyzva_;
  std::u32string radek_;
  std::size_t kurzor_ = 0;
  std::size_t sirka_ = 80;
  std::size_t posun_ = 0;  // the first column of the window, in the row
  bool zmeneno_ = false;   // the line is to be drawn again
  Historie* historie_ = nullptr;
  std::size_t v_historii_ = 0;
  std::u32string rozepsany_;  // the line before Up was pressed
  Vypis vypis_;
  bool tab_znovu_ = false;

  Stav stav_ = Stav::text;
  std::string parametry_;  // of a sequence begun
  std::string utf8_;       // a character begun
  std::size_t delka_utf8_ = 0;
  bool vlozeni_ = false;  // within bracketed paste
  bool po_cr_ = false;    // a CR ended the last answer; an LF may follow
};

#endif  // POSTAVY_EDITOR_H_
