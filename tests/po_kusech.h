#ifndef POSTAVY_TESTS_PO_KUSECH_H_
#define POSTAVY_TESTS_PO_KUSECH_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "vstup.h"

// Input that hands out `data` in pieces of at most `kus` bytes, as a pipe or
// a console may; `data` must outlive it.
inline Vstup::Cteni po_kusech(std::string_view data, std::size_t kus) {
  auto pozice = std::make_shared<std::size_t>(0);
  return [data, kus, pozice](char* cil, std::size_t n) {
    std::size_t delka = std::min({n, kus, data.size() - *pozice});
    std::memcpy(cil, data.data() + *pozice, delka);
    *pozice += delka;
    return delka;
  };
}

#endif  // POSTAVY_TESTS_PO_KUSECH_H_
