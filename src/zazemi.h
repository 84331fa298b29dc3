#ifndef POSTAVY_ZAZEMI_H_
#define POSTAVY_ZAZEMI_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

// A read-only view of a fixed run of `T`s that outlives it.
template <typename T>
class Rada {
 public:
  constexpr Rada(const T* zacatek, std::size_t pocet)
      : zacatek_(zacatek), pocet_(pocet) {}

  constexpr const T* begin() const { return zacatek_; }
  constexpr const T* end() const { return zacatek_ + pocet_; }
  constexpr std::size_t size() const { return pocet_; }

 private:
  const T* zacatek_;
  std::size_t pocet_;
};

// One background trait: a talent or a flaw, and the levels at which a
// character can have it. The catalogue is built at compile time, so it costs
// nothing at start-up.
class Zazemi {
 public:
  static constexpr std::size_t nejvic_urovni = 3;

  // One to three `body` in any order; they are held highest first.
  constexpr Zazemi(std::string_view jmeno, std::initializer_list<int> body)
      : jmeno_(jmeno) {
    if (body.size() == 0 || body.size() > nejvic_urovni)
      throw std::invalid_argument("a trait has one to three levels");
    for (int uroven : body) {
      std::size_t i = 0;
      while (i < pocet_ && body_[i] >= uroven) ++i;
      for (std::size_t j = pocet_; j > i; --j) body_[j] = body_[j - 1];
      body_[i] = uroven;
      ++pocet_;
    }
  }

  constexpr std::string_view jmeno() const { return jmeno_; }
  // The trait's levels, highest first.
  constexpr Rada<int> body() const { return {body_.data(), pocet_}; }

 private:
  std::string_view jmeno_;
  std::array<int, nejvic_urovni> body_{};
  std::size_t pocet_ = 0;
};

// The catalogue, in the order in which traits are rolled and listed: 16
// talents and 18 flaws. Trait names live as long as the program.
extern const Rada<Zazemi> nadani_seznam;
extern const Rada<Zazemi> vady_seznam;

#endif  // POSTAVY_ZAZEMI_H_
