#!/usr/bin/env python3
"""Writes, from an strace of one query, a C program that does only its system work.

    system_work.py --replay|--limit STRACE_LOG OUTPUT.c

The log is `strace -f -s 0 -o LOG orvane FILE`. Both programs are meant to be built with
`cc -O2 -static`, so that they start as the statically linked tool does, and the start-up
calls of the C library (brk, arch_prctl, ...) are left to their own start.

--replay  the query's own system calls, in order, with no other work: every open (those that
          failed too), stat, access, read of a file or a folder, mapping and write. What the
          query costs on this machine where its user-space work took no time.
--limit   the least system work that this query's answer needs: each file the query read is
          opened, read once whole and closed, each file it mapped (the MIME database) is
          mapped, and the listing is written. No look-up that found nothing, no stat, no
          folder read, no check of a program.
"""

import re
import sys

CALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\w+)")
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
SKIPPED = {
    "execve", "brk", "arch_prctl", "set_tid_address", "set_robust_list", "rseq", "prlimit64",
    "readlink", "getrandom", "mprotect", "exit_group", "rt_sigaction", "getuid", "ioctl",
}


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def unquote(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def calls(log):
    for line in log:
        match = CALL.match(line.strip())
        if match and match.group(1) not in SKIPPED:
            yield match.group(1), match.group(2), match.group(3)


def replay(log):
    body = []
    for name, args, result in calls(log):
        path = PATH.search(args)
        first = args.split(",")[0].strip()
        if name == "openat":
            directory = "O_DIRECTORY" in args
            nofollow = "|O_NOFOLLOW" if "O_NOFOLLOW" in args else ""
            flags = "O_RDONLY|O_NONBLOCK|O_CLOEXEC" + ("|O_DIRECTORY" if directory else "|O_NOCTTY") + nofollow
            target = f"fds[{result}] = " if not result.startswith("-") else ""
            body.append(f"{target}open({c_string(unquote(path.group(1)))}, {flags});")
        elif name == "newfstatat":
            if "AT_EMPTY_PATH" in args:
                body.append(f"fstat(fds[{first}], &info);")
            else:
                call = "lstat" if "AT_SYMLINK_NOFOLLOW" in args else "stat"
                body.append(f"{call}({c_string(unquote(path.group(1)))}, &info);")
        elif name == "access":
            body.append(f"access({c_string(unquote(path.group(1)))}, X_OK);")
        elif name == "read":
            size = args.rsplit(",", 1)[1].strip()
            body.append(f"read(fds[{first}], buffer, {size});")
        elif name == "getdents64":
            size = args.rsplit(",", 1)[1].strip()
            body.append(f"syscall(SYS_getdents64, fds[{first}], buffer, {size});")
        elif name == "mmap":
            parts = [part.strip() for part in args.split(",")]
            if parts[4] != "-1":
                body.append(f"mapped = mmap(NULL, {parts[1]}, PROT_READ, MAP_PRIVATE, fds[{parts[4]}], 0);")
        elif name == "munmap":
            size = args.split(",")[1].strip()
            body.append(f"munmap(mapped, {size});")
        elif name == "close":
            body.append(f"close(fds[{first}]);")
        elif name == "write" and first == "1":
            size = args.rsplit(",", 1)[1].strip()
            body.append(f"write(1, buffer, {size});")
    return body


def limit(log):
    # What each descriptor was opened on, and what was done with it.
    body = []
    opened = {}
    for name, args, result in calls(log):
        first = args.split(",")[0].strip()
        if name == "openat" and not result.startswith("-") and "O_DIRECTORY" not in args:
            opened[result] = {"path": unquote(PATH.search(args).group(1)), "read": 0, "mapped": 0}
        elif name == "read" and first in opened:
            opened[first]["read"] += int(result)
        elif name == "mmap":
            parts = [part.strip() for part in args.split(",")]
            if parts[4] in opened:
                opened[parts[4]]["mapped"] = int(parts[1])
        elif name == "close" and first in opened:
            file = opened.pop(first)
            if file["mapped"]:
                body.append(f"fd = open({c_string(file['path'])}, O_RDONLY|O_CLOEXEC);")
                body.append(f"mapped = mmap(NULL, {file['mapped']}, PROT_READ, MAP_PRIVATE, fd, 0);")
                body.append("close(fd);")
            elif file["read"]:
                body.append(f"fd = open({c_string(file['path'])}, O_RDONLY|O_CLOEXEC);")
                body.append(f"read(fd, buffer, {file['read']});")
                body.append("close(fd);")
        elif name == "write" and first == "1":
            size = args.rsplit(",", 1)[1].strip()
            body.append(f"write(1, buffer, {size});")
    return body


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("--replay", "--limit"):
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="utf-8", errors="replace") as log:
        lines = log.readlines()
    body = replay(lines) if sys.argv[1] == "--replay" else limit(lines)
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write("/* Generated by bench/system_work.py " + sys.argv[1] + ": do not edit. */\n")
        out.write("#define _GNU_SOURCE\n#include <fcntl.h>\n#include <sys/mman.h>\n"
                  "#include <sys/stat.h>\n#include <sys/syscall.h>\n#include <unistd.h>\n\n"
                  "static char buffer[1 << 20];\n\nint main(void) {\n"
                  "    int fds[1024] = {0};\n    int fd = -1;\n    struct stat info;\n"
                  "    void *mapped = NULL;\n    (void)fds; (void)fd; (void)info; (void)mapped;\n")
        for statement in body:
            out.write("    " + statement + "\n")
        out.write("    return 0;\n}\n")


if __name__ == "__main__":
    main()
