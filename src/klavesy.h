#ifndef POSTAVY_KLAVESY_H_
#define POSTAVY_KLAVESY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A key typed at a terminal, or a character typed or pasted.
struct Klavesa {
  enum class Druh {
    znak,    // `znak`, typed or, where `vlozeno`, pasted
    enter,   // CR or LF, typed or pasted
    ridici,  // the control byte `znak` (0x00 to 0x1F but CR, LF, Escape; DEL)
    alt,     // Escape and the byte `znak`, 0x20 to 0x7F or a second
             // Escape: Alt with a key
    // The keys that send sequences, with `s_ctrl` and `s_alt` as the
    // sequence says.
    nahoru,
    dolu,
    vlevo,
    vpravo,
    home,
    end,
    delete_,
    jina_sekvence,    // a CSI or SS3 sequence of no key above
    escape,           // an Escape that nothing followed in time
    escape_samotny,   // Escape as a key of its own (CSI 27 u)
    zacatek_vlozeni,  // a paste begins: its text follows
  };
  Druh druh;
  char32_t znak = 0;
  bool vlozeno = false;
  bool s_ctrl = false;
  bool s_alt = false;
};

// The control character that Ctrl gives with `klavesa` ('A' to '_').
constexpr char32_t ctrl(char klavesa) {
  return static_cast<char32_t>(klavesa) & 0x1F;
}
// What Backspace sends, as xterm and most terminals have it.
constexpr char32_t klavesa_backspace = 0x7F;

// The characters a terminal gives its own meanings, as stty sets them: they
// hold before the editor's other keys, as readline's do. 0 where the
// terminal has none.
struct ZnakyTerminalu {
  char32_t preruseni = ctrl('C');       // intr
  char32_t ukonceni = ctrl('\\');       // quit
  char32_t pozastaveni = ctrl('Z');     // susp
  char32_t konec = ctrl('D');           // eof: on an empty line
  char32_t mazani = klavesa_backspace;  // erase
  char32_t mazani_slova = ctrl('W');    // werase
  char32_t mazani_radku = ctrl('U');    // kill
};

// Turns the bytes a terminal sends into keys, knowing no terminal. A
// character beyond ASCII is gathered until it is whole, however long its
// bytes take; ill-formed UTF-8 and controls in text become U+FFFD. A paste
// (bracketed: CSI 200~ to CSI 201~) is text, never keys: its line ends are
// Enter, a tab stays, every other control becomes U+FFFD, and only its end
// marker is read as a sequence. An LF right after a CR is part of its line
// end. An Escape is the Meta prefix however long the next key takes, as in
// readline; rxvt's sequences for Ctrl and Alt with a key are read too.
// What a key's sequence or a paste has begun carries over from one answer
// to the next.
class Klavesnice {
 public:
  // Takes one byte, appending to `*klavesy` the keys it completes.
  void vezmi(unsigned char bajt, std::vector<Klavesa>* klavesy);

  // Whether more of a key's sequence, or of a paste's end marker, is awaited:
  // the caller waits that long for more, then calls vyprselo().
  bool ceka_na_sekvenci() const;
  bool ve_vlozeni() const { return vlozeni_; }
  // The wait ran out: an Escape comes as a key, but stays the prefix of the
  // next one, a sequence begun is dropped, the start of an end marker is
  // text, and the paste has ended.
  void vyprselo(std::vector<Klavesa>* klavesy);
  // The Escape that came as a key was taken as one: it prefixes nothing.
  void zapomen_escape();

 private:
  enum class Stav { text, esc, esc_esc, meta, csi, ss3, alt_utf8 };

  bool sbirej_utf8(unsigned char bajt, std::vector<Klavesa>* klavesy);
  void dokonci_utf8(std::vector<Klavesa>* klavesy);
  void vlozeny_zacatek_konce(std::size_t prislo, std::vector<Klavesa>* klavesy);
  void bajt_vlozeni(unsigned char bajt, std::vector<Klavesa>* klavesy);
  void bajt_klavesy(unsigned char bajt, std::vector<Klavesa>* klavesy);
  void po_escape(unsigned char bajt, std::vector<Klavesa>* klavesy);
  void sama(unsigned char bajt, std::vector<Klavesa>* klavesy);
  void sekvence(char konec, bool ss3, std::vector<Klavesa>* klavesy);

  Stav stav_ = Stav::text;
  std::string parametry_;  // of a sequence begun
  bool s_altem_ = false;   // Alt with the sequence begun, as rxvt sends it
  std::string utf8_;       // a character begun
  std::size_t delka_utf8_ = 0;
  bool vlozeni_ = false;           // within a paste
  std::size_t konec_vlozeni_ = 0;  // how much of its end marker has come
  bool po_cr_ = false;             // the last byte was a CR: an LF may follow
};

#endif  // POSTAVY_KLAVESY_H_
