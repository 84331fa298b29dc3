#include "retezec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

Retezec::Retezec(std::string_view text) { pripoj(text); }

Retezec::Retezec(Retezec&& jiny) noexcept
    : data_(std::move(jiny.data_)),
      delka_(std::exchange(jiny.delka_, 0)),
      kapacita_(std::exchange(jiny.kapacita_, 0)) {}

Retezec& Retezec::operator=(Retezec&& jiny) noexcept {
  data_ = std::move(jiny.data_);
  delka_ = std::exchange(jiny.delka_, 0);
  kapacita_ = std::exchange(jiny.kapacita_, 0);
  return *this;
}

void Retezec::rezervuj(std::size_t n) {
  if (volno() >= n) return;
  if (n > std::numeric_limits<std::size_t>::max() - delka_)
    throw std::bad_alloc();
  const std::size_t kapacita = delka_ + n;
  // realloc moves large storage by remapping its pages, not by copying them.
  void* vetsi = std::realloc(data_.get(), kapacita);
  if (vetsi == nullptr) throw std::bad_alloc();
  // realloc has freed or kept the old storage itself.
  static_cast<void>(data_.release());
  data_.reset(static_cast<char*>(vetsi));
  kapacita_ = kapacita;
}

void Retezec::zajisti(std::size_t n) {
  if (volno() < n) rezervuj(std::max(n, delka_));
}

void Retezec::pripoj(std::string_view text) {
  if (text.empty()) return;
  zajisti(text.size());
  std::memcpy(volne(), text.data(), text.size());
  delka_ += text.size();
}

void Retezec::pripoj(std::size_t kolikrat, char znak) {
  if (kolikrat == 0) return;
  zajisti(kolikrat);
  std::memset(volne(), znak, kolikrat);
  delka_ += kolikrat;
}

void Retezec::vloz_na_zacatek(char znak) {
  zajisti(1);
  if (delka_ > 0) std::memmove(data_.get() + 1, data_.get(), delka_);
  data_.get()[0] = znak;
  ++delka_;
}
