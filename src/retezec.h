#ifndef POSTAVY_RETEZEC_H_
#define POSTAVY_RETEZEC_H_

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

// Text in storage of its own that is never zero-filled and grows by realloc,
// which moves large storage by remapping its pages, for a line or a sheet
// that may be long: what is read or written into it stays where it is.
class Retezec {
 public:
  Retezec() = default;
  explicit Retezec(std::string_view text);
  Retezec(Retezec&& jiny) noexcept;
  Retezec& operator=(Retezec&& jiny) noexcept;
  ~Retezec() = default;

  const char* data() const { return data_.get(); }
  std::size_t size() const { return delka_; }
  operator std::string_view() const { return {data_.get(), delka_}; }

  // Makes room for at least `n` more bytes; throws std::bad_alloc.
  void rezervuj(std::size_t n);
  // The room after the text. Bytes written there become text by prodluz.
  char* volne() { return data_.get() + delka_; }
  std::size_t volno() const { return kapacita_ - delka_; }
  void prodluz(std::size_t n) { delka_ += n; }
  // Keeps the first `n` bytes, `n` at most size().
  void zkrat(std::size_t n) { delka_ = n; }

  void pripoj(std::string_view text);
  void pripoj(std::size_t kolikrat, char znak);
  void vloz_na_zacatek(char znak);

 private:
  // Room for `n` more bytes, growing to at least twice the text, so that
  // text added piece by piece is moved few times.
  void zajisti(std::size_t n);

  struct Uvolni {
    void operator()(char* p) const { std::free(p); }
  };
  std::unique_ptr<char, Uvolni> data_;
  std::size_t delka_ = 0;
  std::size_t kapacita_ = 0;
};

#endif  // POSTAVY_RETEZEC_H_
