// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFile>
#include <QtGlobal>

#include <functional>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestCommon {

/** Whether the address sanitizer is built in: it reserves terabytes of address space. */
constexpr bool addressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

/**
 * Runs @p work in a child process whose address space may grow by at most @p room bytes beyond
 * what the test already uses, so that a fault that allocates without bound ends the child
 * instead of the machine. Returns 0 when @p work returned true, 1 when it returned false, 2 when
 * the limit could not be set, 3 when @p work threw (std::bad_alloc at the limit), and -1 when the
 * child did not exit normally. Under the address sanitizer the limit is left out.
 */
inline int runWithMemoryLimit(const std::function<bool()>& work, qint64 room)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The test library's crash handler takes locks another thread of the parent may have
        // held at the fork: a child that fails must simply die.
        for (const int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTERM})
            signal(fatal, SIG_DFL);
        if (!addressSanitizer()) {
            QFile statm(QStringLiteral("/proc/self/statm"));
            qint64 pages = 0;
            if (statm.open(QIODevice::ReadOnly))
                pages = statm.readLine().split(' ').value(0).toLongLong();
            const rlim_t limit = rlim_t(pages * sysconf(_SC_PAGESIZE) + room);
            const rlimit address{limit, limit};
            if (pages <= 0 || setrlimit(RLIMIT_AS, &address) != 0)
                _exit(2);
        }
        // An exception must not unwind into the test library's copy in the child.
        try {
            _exit(work() ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace TestCommon
