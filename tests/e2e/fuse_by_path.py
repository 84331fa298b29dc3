#!/usr/bin/env python3
"""A file system served by path, as sshfs, rclone and every server written
with libfuse's high-level interface are: each call names a path in the
folder BACKING, and acts on whatever is at that path then; the kernel's
inode numbers are libfuse's own, one for each path. Runs in the foreground
until MOUNT is unmounted.

Usage: fuse_by_path.py BACKING MOUNT [--no-links] [--onto-hidden FILE]

--no-links refuses hard links (EPERM), as FAT and many FUSE servers do.
--onto-hidden FILE renames FILE, in BACKING, onto the first hidden
temporary file (.NAME.tmp) as its first write comes, as a second client of
a share may: the program's open file then has no name there.
"""

import argparse
import errno
import os
import re
import sys

try:
    import fusepy
except ImportError:
    # Debian's package, for an interpreter other than Debian's own.
    sys.path.append("/usr/lib/python3/dist-packages")
    import fusepy

HIDDEN = re.compile(r"\.[^/]*\.tmp\Z")


class ByPath(fusepy.Operations):

    def __init__(self, backing, no_links, onto_hidden):
        self.backing = backing
        self.no_links = no_links
        self.onto_hidden = onto_hidden

    def path(self, path):
        return os.path.join(self.backing, path.lstrip("/"))

    def __call__(self, operation, *args):
        try:
            return super().__call__(operation, *args)
        except OSError as error:
            raise fusepy.FuseOSError(error.errno or errno.EIO)

    def getattr(self, path, fh=None):
        info = os.lstat(self.path(path))
        return {key: getattr(info, key) for key in (
            "st_mode", "st_nlink", "st_uid", "st_gid", "st_size",
            "st_atime", "st_mtime", "st_ctime")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self.path(path))

    def access(self, path, mode):
        if not os.access(self.path(path), mode):
            raise fusepy.FuseOSError(errno.EACCES)

    def statfs(self, path):
        info = os.statvfs(self.path(path))
        return {key: getattr(info, key) for key in (
            "f_bsize", "f_frsize", "f_blocks", "f_bfree", "f_bavail",
            "f_files", "f_ffree", "f_favail", "f_flag", "f_namemax")}

    def create(self, path, mode, fi=None):
        return os.open(self.path(path), os.O_RDWR | os.O_CREAT | os.O_EXCL,
                       mode)

    def open(self, path, flags):
        return os.open(self.path(path), flags & ~(os.O_CREAT | os.O_EXCL))

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        if self.onto_hidden and HIDDEN.search(path):
            os.rename(os.path.join(self.backing, self.onto_hidden),
                      self.path(path))
            self.onto_hidden = None
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        os.truncate(self.path(path), length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)

    def unlink(self, path):
        os.unlink(self.path(path))

    def rename(self, old, new):
        os.rename(self.path(old), self.path(new))

    def link(self, target, source):
        if self.no_links:
            raise fusepy.FuseOSError(errno.EPERM)
        os.link(self.path(source), self.path(target))

    def mkdir(self, path, mode):
        os.mkdir(self.path(path), mode)

    def rmdir(self, path):
        os.rmdir(self.path(path))

    def chmod(self, path, mode):
        os.chmod(self.path(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self.path(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self.path(path), times)

    def readlink(self, path):
        return os.readlink(self.path(path))

    def symlink(self, target, source):
        os.symlink(source, self.path(target))


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("backing")
    parser.add_argument("mount")
    parser.add_argument("--no-links", action="store_true")
    parser.add_argument("--onto-hidden")
    options = parser.parse_args()
    fusepy.FUSE(ByPath(options.backing, options.no_links, options.onto_hidden),
                options.mount, foreground=True, nothreads=True)


if __name__ == "__main__":
    main()
