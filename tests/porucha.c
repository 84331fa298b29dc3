/* Makes calls of the program fail on purpose, for the tests that show what a
   failing save leaves behind. Loaded with LD_PRELOAD; the environment
   variable PORUCHA lists the faults, separated by commas, each as
   CALL:ERRNO, CALL:ERRNO:FROM or CALL:ERRNO:FROM:COUNT (the FROM-th such
   call fails, the first when FROM is left out, and so do all later ones, or
   COUNT of them in all). CALL is one of
     tmpfile            open() of an unnamed file (O_TMPFILE)
     create             open() that may create a named file (O_CREAT)
     write fsync close  on a regular file, whatever its name or descriptor
     write0             write() on a regular file that writes nothing and
                        returns 0, as a broken file system may (ERRNO unused)
     link               a link of a file by its name (link, or linkat from a
                        name other than one in /proc)
     linkat             a link of a descriptor by its name in /proc
     renameat2 unlink   (unlink also stands for unlinkat)
     opendir            open() of a folder (O_DIRECTORY, not O_PATH), as
                        where it can be written but not read
     fsyncdir           fsync() on a folder
     fstatat fstat      the look at a name in a folder, at an open file
     read               read() of a terminal
   A call that fails does nothing and sets errno to ERRNO. The word bypath
   among the faults makes the library act as a file system served by path
   does (sshfs, rclone): a link through /proc links whatever is at the name
   the program last created, and that file's descriptor has the identity of
   whatever is at the name.
   PORUCHA_UVNITR=CALL:N:ACTION does ACTION within the N-th such call, before
   the call itself (and any fault of it): raise=SIGNAL raises the signal,
   remove removes what the call names (unlink and the opens),
   rename=FROM>TO renames FROM onto TO, as someone else might meanwhile,
   onto=FROM renames FROM onto the file the program last created by a name
   (its temporary file, say), swap=LINK>TARGET points the symbolic link
   LINK at TARGET instead, and nomem makes every allocation fail from then
   on until the program next removes a file by its name.
   PORUCHA_PAUZA=PATH holds the program up before its first sync of a regular
   file: the library makes the folder PATH, then waits until it is gone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int counts[16];

/* Set by the action nomem, until the next removal. */
static int no_memory;

/* The file the program last created by a name, the folder it is in, and
   its descriptor while it is open. */
static char created[4096];
static int created_folder = AT_FDCWD;
static int created_fd = -1;

/* Whether the faults name the word bypath. */
static int by_path(void) {
  const char* faults = getenv("PORUCHA");
  for (const char* p = faults; p != NULL && *p != '\0';) {
    if (strncmp(p, "bypath", 6) == 0 && (p[6] == ',' || p[6] == '\0'))
      return 1;
    p = strchr(p, ',');
    if (p != NULL) ++p;
  }
  return 0;
}

/* Where the program created a file, its descriptor. */
static int opened(int fd, int flags) {
  if (fd >= 0 && (flags & O_CREAT)) created_fd = fd;
  return fd;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

/* Does what PORUCHA_UVNITR asks within the `seen`-th call named `call`, of
   the path `path` (NULL for none) in the folder `folder`. */
static void act(const char* call, int seen, int folder, const char* path) {
  const char* action = getenv("PORUCHA_UVNITR");
  size_t length = strlen(call);
  if (action == NULL || strncmp(action, call, length) != 0 ||
      action[length] != ':')
    return;
  char* rest;
  if ((int)strtol(action + length + 1, &rest, 10) != seen || *rest != ':')
    return;
  ++rest;
  if (strncmp(rest, "raise=", 6) == 0) {
    raise((int)strtol(rest + 6, NULL, 10));
  } else if (strncmp(rest, "onto=", 5) == 0 && created[0] != '\0') {
    renameat(AT_FDCWD, rest + 5, created_folder, created);
  } else if (strcmp(rest, "nomem") == 0) {
    no_memory = 1;
  } else if (strcmp(rest, "remove") == 0 && path != NULL) {
    NEXT(unlinkat)(folder, path, 0);
  } else if (strncmp(rest, "rename=", 7) == 0 ||
             strncmp(rest, "swap=", 5) == 0) {
    const int swap = rest[0] == 's';
    const char* from_start = rest + (swap ? 5 : 7);
    char from[4096];
    const char* to = strchr(from_start, '>');
    if (to == NULL || (size_t)(to - from_start) >= sizeof from) return;
    memcpy(from, from_start, (size_t)(to - from_start));
    from[to - from_start] = '\0';
    if (swap) {
      /* Made beside it, then renamed over it: the link changes at once. */
      char made[4200];
      snprintf(made, sizeof made, "%s.swap", from);
      if (symlink(to + 1, made) == 0) rename(made, from);
    } else {
      rename(from, to + 1);
    }
  }
}

/* Counts a call named `call`, the `index`-th kind, of `path`; does what is
   to be done within it, and returns the errno it should fail with now, or
   0. */
static int fault_at(const char* call, int index, int folder,
                    const char* path) {
  int seen = ++counts[index];
  act(call, seen, folder, path);
  const char* faults = getenv("PORUCHA");
  if (faults == NULL) return 0;
  size_t length = strlen(call);
  for (const char* p = faults; p != NULL && *p != '\0';) {
    if (strncmp(p, call, length) == 0 && p[length] == ':') {
      char* rest;
      int error = (int)strtol(p + length + 1, &rest, 10);
      int from = 1;
      int count = 0;
      if (*rest == ':') from = (int)strtol(rest + 1, &rest, 10);
      if (*rest == ':') count = (int)strtol(rest + 1, NULL, 10);
      if (seen >= from && (count == 0 || seen < from + count)) return error;
    }
    p = strchr(p, ',');
    if (p != NULL) ++p;
  }
  return 0;
}

static int fault(const char* call, int index) {
  return fault_at(call, index, AT_FDCWD, NULL);
}

static int regular(int fd) {
  struct stat info;
  return NEXT(fstat)(fd, &info) == 0 && S_ISREG(info.st_mode);
}

#define FAIL_WITH(error) \
  do {                   \
    errno = (error);     \
    return -1;           \
  } while (0)

/* The fault, if any, of an open of `path` in `folder` with `flags`. */
static int open_fault(int folder, const char* path, int flags) {
  if ((flags & __O_TMPFILE) == __O_TMPFILE) return fault("tmpfile", 0);
  if (flags & O_CREAT) {
    int error = fault_at("create", 11, folder, path);
    if (!error) {
      snprintf(created, sizeof created, "%s", path);
      created_folder = folder;
    }
    return error;
  }
  if ((flags & O_DIRECTORY) && !(flags & O_PATH)) return fault("opendir", 9);
  return 0;
}

static mode_t mode_of(int flags, va_list modes) {
  return (flags & (O_CREAT | __O_TMPFILE)) ? va_arg(modes, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  mode_t mode = mode_of(flags, modes);
  va_end(modes);
  int error = open_fault(AT_FDCWD, path, flags);
  if (error) FAIL_WITH(error);
  return opened(NEXT(open)(path, flags, mode), flags);
}

int open64(const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  mode_t mode = mode_of(flags, modes);
  va_end(modes);
  int error = open_fault(AT_FDCWD, path, flags);
  if (error) FAIL_WITH(error);
  return opened(NEXT(open64)(path, flags, mode), flags);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  mode_t mode = mode_of(flags, modes);
  va_end(modes);
  int error = open_fault(folder, path, flags);
  if (error) FAIL_WITH(error);
  return opened(NEXT(openat)(folder, path, flags, mode), flags);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  mode_t mode = mode_of(flags, modes);
  va_end(modes);
  int error = open_fault(folder, path, flags);
  if (error) FAIL_WITH(error);
  return opened(NEXT(openat64)(folder, path, flags, mode), flags);
}

ssize_t read(int fd, void* data, size_t size) {
  if (isatty(fd)) {
    int error = fault("read", 14);
    if (error) FAIL_WITH(error);
  }
  return NEXT(read)(fd, data, size);
}

ssize_t write(int fd, const void* data, size_t size) {
  if (regular(fd)) {
    int error = fault("write", 1);
    if (error) FAIL_WITH(error);
    if (fault("write0", 8)) return 0;
  }
  return NEXT(write)(fd, data, size);
}

/* Tells the test that the save is held by making the folder, then waits for
   the test to remove it, for a minute at most. */
static void pause_once(void) {
  static int paused;
  const char* path = getenv("PORUCHA_PAUZA");
  if (path == NULL || paused) return;
  paused = 1;
  if (mkdir(path, 0700) != 0) return;
  struct timespec step = {0, 10 * 1000 * 1000};
  for (int i = 0; i < 6000 && access(path, F_OK) == 0; ++i) {
    struct timespec left = step;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
}

int fsync(int fd) {
  if (regular(fd)) {
    pause_once();
    int error = fault("fsync", 2);
    if (error) FAIL_WITH(error);
  } else {
    struct stat info;
    if (NEXT(fstat)(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      int error = fault("fsyncdir", 10);
      if (error) FAIL_WITH(error);
    }
  }
  return NEXT(fsync)(fd);
}

int close(int fd) {
  if (fd == created_fd) created_fd = -1;
  if (regular(fd)) {
    int error = fault("close", 3);
    if (error) {
      /* As on Linux, the descriptor is gone all the same. */
      NEXT(close)(fd);
      FAIL_WITH(error);
    }
  }
  return NEXT(close)(fd);
}

int link(const char* from, const char* to) {
  int error = fault("link", 4);
  if (error) FAIL_WITH(error);
  return NEXT(link)(from, to);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to,
           int flags) {
  const int through_proc = strncmp(from, "/proc/", 6) == 0;
  int error = through_proc ? fault("linkat", 5) : fault("link", 4);
  if (error) FAIL_WITH(error);
  if (through_proc && by_path() && created[0] != '\0')
    return NEXT(linkat)(created_folder, created, to_folder, to, 0);
  return NEXT(linkat)(from_folder, from, to_folder, to, flags);
}

int renameat2(int from_folder, const char* from, int to_folder,
              const char* to, unsigned int flags) {
  int error = fault("renameat2", 6);
  if (error) FAIL_WITH(error);
  return NEXT(renameat2)(from_folder, from, to_folder, to, flags);
}

/* The C library's own allocator, which a sanitizer's, loaded first, takes
   the place of along with this one. */
void* __libc_malloc(size_t size);

void* malloc(size_t size) {
  if (no_memory) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}

int unlink(const char* path) {
  no_memory = 0;
  int error = fault_at("unlink", 7, AT_FDCWD, path);
  if (error) FAIL_WITH(error);
  return NEXT(unlink)(path);
}

int unlinkat(int folder, const char* path, int flags) {
  no_memory = 0;
  int error = fault_at("unlink", 7, folder, path);
  if (error) FAIL_WITH(error);
  return NEXT(unlinkat)(folder, path, flags);
}

int fstatat(int folder, const char* path, struct stat* info, int flags) {
  int error = fault_at("fstatat", 12, folder, path);
  if (error) FAIL_WITH(error);
  return NEXT(fstatat)(folder, path, info, flags);
}

int fstatat64(int folder, const char* path, struct stat64* info, int flags) {
  int error = fault_at("fstatat", 12, folder, path);
  if (error) FAIL_WITH(error);
  return NEXT(fstatat64)(folder, path, info, flags);
}

int fstat(int fd, struct stat* info) {
  if (regular(fd)) {
    int error = fault("fstat", 13);
    if (error) FAIL_WITH(error);
  }
  if (fd == created_fd && by_path())
    return NEXT(fstatat)(created_folder, created, info, AT_SYMLINK_NOFOLLOW);
  return NEXT(fstat)(fd, info);
}

int fstat64(int fd, struct stat64* info) {
  if (regular(fd)) {
    int error = fault("fstat", 13);
    if (error) FAIL_WITH(error);
  }
  if (fd == created_fd && by_path())
    return NEXT(fstatat64)(created_folder, created, info, AT_SYMLINK_NOFOLLOW);
  return NEXT(fstat64)(fd, info);
}
