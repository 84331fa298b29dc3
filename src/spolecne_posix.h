#ifndef POSTAVY_SPOLECNE_POSIX_H_
#define POSTAVY_SPOLECNE_POSIX_H_

#include <cstddef>
#include <string>
#include <string_view>

// What the POSIX system files share.

// Throws the failure of `co` with the reason for the error code `kod`, as
// duvod_chyby() words it.
[[noreturn]] void selhalo(int kod, const std::string& co);

// Whether a call on `fd` that failed may be tried again: it was interrupted,
// or `fd`, not a regular file, was left non-blocking by another program and
// now is ready for `udalost` again.
bool zkus_znovu(int fd, short udalost);

// Writes all of `data` to `fd`, however much each write takes: 0, or the
// error code of the write that failed (EIO for one that takes nothing).
// `*celkem`, where given, grows by the bytes written, whole or not.
int zapis_vse(int fd, std::string_view data, std::size_t* celkem = nullptr);

#endif  // POSTAVY_SPOLECNE_POSIX_H_
