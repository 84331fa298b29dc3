#include "vystup.h"

#include <utility>

namespace {

// Text longer than this (a sheet for a very long name) bypasses the buffer
// rather than being copied into it.
constexpr std::size_t velikost_bufferu = std::size_t{64} * 1024;

}  // namespace

Vystup::Vystup(Zapis zapis) : zapis_(std::move(zapis)) {}

void Vystup::pis(std::string_view text) {
  if (buffer_.capacity() < velikost_bufferu) buffer_.reserve(velikost_bufferu);
  if (buffer_.size() + text.size() <= velikost_bufferu) {
    buffer_ += text;
    return;
  }
  vyprazdni();
  if (text.size() <= velikost_bufferu) {
    buffer_ += text;
  } else {
    zapis_(text);
  }
}

void Vystup::vyprazdni() {
  if (buffer_.empty()) return;
  zapis_(buffer_);
  buffer_.clear();
}
