#ifndef POSTAVY_TESTS_SCENAR_SLOZKY_H_
#define POSTAVY_TESTS_SCENAR_SLOZKY_H_

#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "slozka_ulozeni.h"

// A folder in memory that does what a system's folder does, with the ways
// of naming that it is given, and makes chosen calls fail or lets another
// program act within them: for tests of a save's every step.
class ScenarSlozky final : public SlozkaUlozeni {
 public:
  // The ways a system's folder has.
  struct Schopnosti {
    bool bez_jmena;         // files without a name (O_TMPFILE)
    bool odkaz_otevreneho;  // the open file linked by what it is (/proc)
    bool odkazy;            // links by name
    bool prejmenovani;      // renames that replace nothing
    bool synchronizace_slozky;
    // A file system served by path (sshfs, rclone): a link of the open file
    // links whatever is at the name it was created with.
    bool cestou = false;
  };
  // The `kolikate`-th call named `volani` comes to `vysledek`, doing
  // nothing.
  struct Porucha {
    std::string volani;
    int kolikate;
    Vysledek vysledek;
  };
  // Before the `kolikate`-th call named `volani` does anything, another
  // program puts a file of its own at `nazev`, or, where `odstran`, removes
  // what is there.
  struct Zasah {
    std::string volani;
    int kolikate;
    std::string nazev;
    bool odstran = false;
  };

  ScenarSlozky(Schopnosti schopnosti, std::vector<Porucha> poruchy,
               std::vector<Zasah> zasahy)
      : schopnosti_(schopnosti),
        poruchy_(std::move(poruchy)),
        zasahy_(std::move(zasahy)) {}

  // The folder's entries, "name=what" one after another in the order of
  // their names: "postava" for the whole sheet, "neúplný" for less,
  // "cizí" for another program's file.
  std::string polozky() const {
    std::string popis;
    for (const auto& [nazev, soubor] : polozky_) {
      if (!popis.empty()) popis += ' ';
      popis += nazev + "=" + co_je(soubor);
    }
    return popis;
  }
  // Whether the whole sheet and its name were put on the disk.
  bool vse_synchronizovano() const { return data_ && jmeno_; }
  const std::vector<std::string>& volani() const { return volani_; }

  Vysledek otevri() override {
    return krok("otevri", [] { return Vysledek{}; });
  }
  Vysledek volno(const std::string& nazev) override {
    return krok("volno", [&] {
      return polozky_.count(nazev) ? Vysledek{Stav::obsazeno, EEXIST}
                                   : Vysledek{Stav::nic, ENOENT};
    });
  }
  Vysledek vytvor_bez_jmena() override {
    return krok("vytvor_bez_jmena", [&] {
      if (!schopnosti_.bez_jmena) return Vysledek{Stav::nejde, EOPNOTSUPP};
      zapsano_.clear();
      otevreny_ = novy_soubor();
      bez_jmena_ = true;
      return Vysledek{};
    });
  }
  Vysledek vytvor(const std::string& nazev) override {
    return krok("vytvor " + nazev, [&] {
      if (polozky_.count(nazev)) return Vysledek{Stav::obsazeno, EEXIST};
      zapsano_.clear();
      otevreny_ = novy_soubor();
      polozky_[nazev] = otevreny_;
      vytvoreny_ = nazev;
      return Vysledek{};
    });
  }
  Vysledek zapis(std::string_view obsah) override {
    return krok("zapis", [&] {
      soubory_[otevreny_] = obsah;
      zapsano_ = obsah;
      data_ = true;
      return Vysledek{};
    });
  }
  Vysledek pojmenuj_otevreny(const std::string& nazev) override {
    return krok("pojmenuj_otevreny " + nazev, [&] {
      if (!schopnosti_.odkaz_otevreneho) return Vysledek{Stav::nejde, EPERM};
      if (polozky_.count(nazev)) return Vysledek{Stav::obsazeno, EEXIST};
      if (schopnosti_.cestou && !bez_jmena_)
        return presun(vytvoreny_, nazev, false);
      // Linux links no file through /proc that lost its last name.
      if (!bez_jmena_ && !ma_jmeno(otevreny_))
        return Vysledek{Stav::chyba, ENOENT};
      polozky_[nazev] = otevreny_;
      return Vysledek{};
    });
  }
  Vysledek propoj(const std::string& z, const std::string& na) override {
    return krok("propoj " + z + " " + na, [&] {
      if (!schopnosti_.odkazy) return Vysledek{Stav::nejde, EPERM};
      return presun(z, na, false);
    });
  }
  Vysledek prejmenuj(const std::string& z, const std::string& na) override {
    return krok("prejmenuj " + z + " " + na, [&] {
      if (!schopnosti_.prejmenovani) return Vysledek{Stav::nejde, EINVAL};
      return presun(z, na, true);
    });
  }
  Vysledek je_nas(const std::string& nazev) override {
    return krok("je_nas " + nazev, [&] {
      // Told by what it holds, as a system's folder tells it.
      const auto it = polozky_.find(nazev);
      if (it == polozky_.end()) return Vysledek{Stav::nic, ENOENT};
      return it->second != cizi && soubory_[it->second] == zapsano_
                 ? Vysledek{}
                 : Vysledek{Stav::obsazeno, EEXIST};
    });
  }
  Vysledek smaz(const std::string& nazev) override {
    return krok("smaz " + nazev, [&] {
      return polozky_.erase(nazev) ? Vysledek{} : Vysledek{Stav::nic, ENOENT};
    });
  }
  Vysledek synchronizuj_jmeno() override {
    return krok("synchronizuj_jmeno", [&] {
      jmeno_ = true;
      return Vysledek{};
    });
  }
  Vysledek synchronizuj() override {
    return krok("synchronizuj", [&] {
      return schopnosti_.synchronizace_slozky ? Vysledek{}
                                              : Vysledek{Stav::nejde, EINVAL};
    });
  }
  void zavri() override {
    volani_.push_back("zavri");
    otevreny_ = -1;
  }

 private:
  static constexpr int cizi = 0;

  int novy_soubor() {
    soubory_.emplace_back();
    return static_cast<int>(soubory_.size()) - 1;
  }
  bool ma_jmeno(int soubor) const {
    for (const auto& polozka : polozky_) {
      if (polozka.second == soubor) return true;
    }
    return false;
  }
  std::string co_je(int soubor) const {
    if (soubor == cizi) return "cizí";
    return soubory_[soubor] == "postava" ? "postava" : "neúplný";
  }
  Vysledek presun(const std::string& z, const std::string& na, bool stary) {
    const auto it = polozky_.find(z);
    if (it == polozky_.end()) return Vysledek{Stav::nic, ENOENT};
    if (polozky_.count(na)) return Vysledek{Stav::obsazeno, EEXIST};
    polozky_[na] = it->second;
    if (stary) polozky_.erase(z);
    return Vysledek{};
  }
  // Counts the call, lets another program do what it is to do within it,
  // then makes it fail as told, or does it.
  template <typename Cin>
  Vysledek krok(const std::string& popis, Cin cin) {
    volani_.push_back(popis);
    const std::string jmeno = popis.substr(0, popis.find(' '));
    const int kolikate = ++pocty_[jmeno];
    for (const Zasah& zasah : zasahy_) {
      if (zasah.volani != jmeno || zasah.kolikate != kolikate) continue;
      if (zasah.odstran) {
        polozky_.erase(zasah.nazev);
      } else {
        polozky_[zasah.nazev] = cizi;
      }
    }
    for (const Porucha& porucha : poruchy_) {
      if (porucha.volani == jmeno && porucha.kolikate == kolikate)
        return porucha.vysledek;
    }
    return cin();
  }

  Schopnosti schopnosti_;
  std::vector<Porucha> poruchy_;
  std::vector<Zasah> zasahy_;
  std::map<std::string, int> polozky_;
  std::vector<std::string> soubory_{"cizí"};
  int otevreny_ = -1;
  std::string zapsano_;    // what was written to the file last created
  std::string vytvoreny_;  // the name it was created with
  bool bez_jmena_ = false;
  bool data_ = false;
  bool jmeno_ = false;
  std::map<std::string, int> pocty_;
  std::vector<std::string> volani_;
};

#endif  // POSTAVY_TESTS_SCENAR_SLOZKY_H_
