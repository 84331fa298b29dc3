#ifndef POSTAVY_EDITOR_H_
#define POSTAVY_EDITOR_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "doplneni.h"
#include "hledani.h"
#include "klavesy.h"
#include "listovani.h"
#include "obraz.h"
#include "okno.h"
#include "radek.h"
#include "seznam_moznosti.h"
#include "vazby.h"
#include "vyjmute.h"
#include "vystup_terminalu.h"

// The editing of an answer at a terminal, knowing no terminal: it takes the
// bytes typed and gathers the bytes to write, which the caller takes. The row
// shows the prompt and the line, and only what changes on it is written again.
// A line wider than the window scrolls sideways within one row, so that nothing
// depends on how a terminal wraps its last column. The keys come from a
// Klavesnice and do what the table of bindings says, and the names Tab
// lists go to a SeznamMoznosti.
class Editor {
 public:
  Editor() = default;
  // The row and the listing write to the editor's own buffer.
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // What a byte typed came to.
  enum class Udalost {
    nic,           // the editing goes on
    odpoved,       // Enter: the answer is whole
    konec_vstupu,  // Ctrl+D on an empty line
    preruseni,     // Ctrl+C
    ukonceni,      // Ctrl+\ .
    pozastaveni,   // Ctrl+Z
  };

  // Begins an answer to `vyzva` in `okno`. The answer joins `historie`;
  // `vypis`, where given, lets Tab complete file names. Writes the prompt,
  // after what turns bracketed paste on where the terminal has it.
  void zacni(std::string_view vyzva, Historie* historie, Vypis vypis,
             Okno okno);
  // The answer is over: bracketed paste goes off again.
  void skonci();

  // Whether the terminal takes the switch for bracketed paste, so that a
  // paste comes marked as one.
  void nastav_vkladani(bool ma_prepinac) { ma_vkladani_ = ma_prepinac; }
  // Whether the terminal inserts and deletes characters, so that a change
  // in the middle of the line is sent as just that.
  void nastav_vkladani_znaku(bool ma) { obraz_.nastav_vkladani_znaku(ma); }
  // The characters the terminal gives its own meanings.
  void nastav_znaky(const ZnakyTerminalu& znaky) { znaky_ = znaky; }

  // The home folder, which "~" at the start of a file name stands for when
  // Tab completes it ("" where there is none), and the characters that
  // separate folders, the first of them the one that completion adds.
  void nastav_domov(std::string domov, std::string_view oddelovace = "/") {
    domov_ = std::move(domov);
    oddelovace_ = oddelovace;
  }

  // Takes one byte typed, writing what it writes at once; the row itself is
  // brought up to date by dokresli(), once for as many bytes as have come.
  Udalost vezmi(char bajt);
  void dokresli();

  // Whether more of a key's sequence, or the end of a paste, is awaited: the
  // caller waits that long for more, then calls vyprselo().
  bool ceka_na_sekvenci() const { return klavesnice_.ceka_na_sekvenci(); }
  bool ve_vlozeni() const { return klavesnice_.ve_vlozeni(); }
  void vyprselo();
  // Whether the row holds the question whether to list the names.
  bool pta_se_na_vypis() const { return seznam_.pta_se(); }
  // The part of the prompt that the row shows before the line: all of it,
  // but where its first words went on rows above.
  const std::u32string& vyzva_na_radku() const { return vyzva_; }
  // Whether the row shows a search through the answers, not the line.
  bool hleda() const { return hleda_; }

  // The window is now `okno`: the row is drawn again within it.
  void zmen_okno(Okno okno);

  // Draws the prompt and the line again, whatever the row shows now.
  void prekresli();
  // The program goes on after a stop, at a terminal that may have been
  // reset meanwhile: its switches and the row come again.
  void pokracuj();

  // What the editor wrote since this was last called, to be sent to the
  // terminal as it is.
  std::string vydej_vystup() { return vystup_.vydej(); }

  // The answer so far, as UTF-8, and how many of its bytes are before the
  // cursor.
  std::string odpoved() const;
  std::size_t kurzor() const;

 private:
  Udalost proved_klavesy();
  Udalost proved(const Klavesa& klavesa);
  // Carries out a command on the line, and returns it, or zadny where what
  // came before left it nothing to act on.
  Prikaz vykonej(Prikaz prikaz, const Klavesa& klavesa);
  bool hledej(const Klavesa& klavesa, Prikaz prikaz);
  Udalost potvrd();
  void doplnuj();
  void smaz(std::size_t od, std::size_t po);
  void vyjmi(std::size_t od, std::size_t po);
  void prohod_znaky();
  void prohod_slova();
  void zmen_velikost(Prikaz prikaz);
  bool posledni_slovo();
  std::size_t vlevo(std::size_t od) const;
  std::size_t vpravo(std::size_t od) const;
  bool ve_slove(std::size_t i) const;
  std::size_t slovo_vlevo(std::size_t od) const;
  std::size_t slovo_vpravo(std::size_t od) const;
  void vykresli();

  VystupTerminalu vystup_;  // written, not yet taken
  bool ma_vkladani_ = false;
  ZnakyTerminalu znaky_;
  Klavesnice klavesnice_;
  std::vector<Klavesa> klavesy_;  // what the last byte completed
  std::u32string vyzva_;          // the prompt's part on the row
  std::size_t sirka_vyzvy_ = 0;
  std::string hlava_;         // the rows of the prompt above it, if any
  bool hlava_znovu_ = false;  // they are to be written again, after a list
  Radek radek_;
  Okno okno_;
  Obraz obraz_{&vystup_};
  bool zmeneno_ = false;  // the row is to be brought up to date
  Historie* historie_ = nullptr;
  Listovani listovani_;
  Vypis vypis_;
  std::string domov_;
  std::string oddelovace_ = "/";
  Doplnovani doplnovani_;
  SeznamMoznosti seznam_{&vystup_};
  Vyjmute vyjmute_;
  Prikaz predchozi_ = Prikaz::zadny;  // what the last key did
  bool po_ctrl_x_ = false;            // the last key was Ctrl+X
  std::size_t slovo_z_ = 0;  // how many answers back Alt+. took its word
  bool hleda_ = false;       // the search's keys come first
  Hledani hledani_;
  std::size_t hledano_od_ = 0;  // the history's place the search began at
};

#endif  // POSTAVY_EDITOR_H_
