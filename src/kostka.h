#ifndef POSTAVY_KOSTKA_H_
#define POSTAVY_KOSTKA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// The ten-sided die of the game. Every die draws from the one dice source of
// the run, so any two dice are interchangeable.
class Kostka {
 public:
  // 1 to 10, each equally likely.
  int hod() const;
  // 1 to 5, by the attribute table; one draw.
  int hod_atrib() const;
  // 0 to 5, by the background table; a second draw only after a 10.
  int hod_zazemi() const;
};

// Restarts the dice source from `seed`, so that statistics over many rolls
// can be checked and measured repeatably. The program never calls it.
void zasej_kostky(std::uint64_t seed);

// A loaded die for tests: while it lives, every hod() returns the next of
// `hody` instead of drawing from the dice source, and running out of them is
// an error (std::out_of_range). Only one may live at a time.
class Podvrh {
 public:
  explicit Podvrh(std::vector<int> hody);
  ~Podvrh();
  Podvrh(const Podvrh&) = delete;
  Podvrh& operator=(const Podvrh&) = delete;

  // Scripted results not yet used.
  std::size_t zbyva() const { return hody_.size() - dalsi_; }

 private:
  friend class Kostka;
  int vezmi();

  std::vector<int> hody_;
  std::size_t dalsi_ = 0;
};

#endif  // POSTAVY_KOSTKA_H_
