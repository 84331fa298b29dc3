#ifndef POSTAVY_VYSTUP_H_
#define POSTAVY_VYSTUP_H_

#include <functional>
#include <string>
#include <string_view>

// Text gathered and handed on in one piece at each flush.
class Vystup {
 public:
  // Writes all of `data`, or reports a failure by throwing.
  using Zapis = std::function<void(std::string_view data)>;

  explicit Vystup(Zapis zapis);

  void pis(std::string_view text);
  void vyprazdni();

 private:
  Zapis zapis_;
  std::string buffer_;
};

#endif  // POSTAVY_VYSTUP_H_
