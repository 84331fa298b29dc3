/* Makes calls of the program fail on purpose, for the tests that show what a
   failing save leaves behind. Loaded with LD_PRELOAD; the environment
   variable PORUCHA lists the faults, separated by commas, each as
   CALL:ERRNO or CALL:ERRNO:FROM (the FROM-th such call and all later ones
   fail; the first, when FROM is left out). CALL is one of
     tmpfile            open() of an unnamed file (O_TMPFILE)
     write fsync close  on a regular file, whatever its name or descriptor
     write0             write() on a regular file that writes nothing and
                        returns 0, as a broken file system may (ERRNO unused)
     link linkat renameat2 unlink
     opendir            open() of a folder (O_DIRECTORY), as where it can be
                        written but not read
     fsyncdir           fsync() on a folder
   A call that fails does nothing and sets errno to ERRNO.
   PORUCHA_PAUZA=PATH holds the program up before its first sync of a regular
   file: the library makes the folder PATH, then waits until it is gone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int counts[16];

/* The errno that the `index`-th kind of call named `call` should fail with
   now, or 0. */
static int fault(const char* call, int index) {
  const char* faults = getenv("PORUCHA");
  if (faults == NULL) return 0;
  size_t length = strlen(call);
  int seen = ++counts[index];
  for (const char* p = faults; p != NULL && *p != '\0';) {
    if (strncmp(p, call, length) == 0 && p[length] == ':') {
      char* rest;
      int error = (int)strtol(p + length + 1, &rest, 10);
      int from = *rest == ':' ? (int)strtol(rest + 1, NULL, 10) : 1;
      if (seen >= from) return error;
    }
    p = strchr(p, ',');
    if (p != NULL) ++p;
  }
  return 0;
}

static int regular(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))
#define FAIL_WITH(error) \
  do {                   \
    errno = (error);     \
    return -1;           \
  } while (0)

static int open_with(int (*next)(const char*, int, ...), const char* path,
                     int flags, va_list modes) {
  mode_t mode = (flags & (O_CREAT | __O_TMPFILE)) ? va_arg(modes, mode_t) : 0;
  if ((flags & __O_TMPFILE) == __O_TMPFILE) {
    int error = fault("tmpfile", 0);
    if (error) FAIL_WITH(error);
  } else if (flags & O_DIRECTORY) {
    int error = fault("opendir", 9);
    if (error) FAIL_WITH(error);
  }
  return next(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  int fd = open_with(NEXT(open), path, flags, modes);
  va_end(modes);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list modes;
  va_start(modes, flags);
  int fd = open_with(NEXT(open64), path, flags, modes);
  va_end(modes);
  return fd;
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
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      int error = fault("fsyncdir", 10);
      if (error) FAIL_WITH(error);
    }
  }
  return NEXT(fsync)(fd);
}

int close(int fd) {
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
  int error = fault("linkat", 5);
  if (error) FAIL_WITH(error);
  return NEXT(linkat)(from_folder, from, to_folder, to, flags);
}

int renameat2(int from_folder, const char* from, int to_folder,
              const char* to, unsigned int flags) {
  int error = fault("renameat2", 6);
  if (error) FAIL_WITH(error);
  return NEXT(renameat2)(from_folder, from, to_folder, to, flags);
}

int unlink(const char* path) {
  int error = fault("unlink", 7);
  if (error) FAIL_WITH(error);
  return NEXT(unlink)(path);
}
