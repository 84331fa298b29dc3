#ifndef POSTAVY_ZAZEMI_H_
#define POSTAVY_ZAZEMI_H_

#include <initializer_list>
#include <string_view>
#include <vector>

// One background trait: a talent or a flaw, and the levels at which a
// character can have it.
class Zazemi {
 public:
  // `body` may come in any order; they are held highest first.
  Zazemi(std::string_view jmeno, std::initializer_list<int> body);

  std::string_view jmeno() const { return jmeno_; }
  // The trait's levels, highest first.
  const std::vector<int>& body() const { return body_; }

 private:
  std::string_view jmeno_;
  std::vector<int> body_;
};

// The catalogue, in the order in which traits are rolled and listed: 16
// talents and 18 flaws. Trait names live as long as the program.
extern const std::vector<Zazemi> nadani_seznam;
extern const std::vector<Zazemi> vady_seznam;

#endif  // POSTAVY_ZAZEMI_H_
