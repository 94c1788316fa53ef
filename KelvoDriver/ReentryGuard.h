// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace Velmar {
namespace KelvoDriver {

/**
 * Keeps an object sound while it calls out to code that may call back into it.
 *
 * A signal receiver or a listener may close the object that calls it, open it
 * again, reconfigure it or delete it, all before the call returns. The link, the
 * connection and the driver follow one rule for every such call:
 *
 * @code
 *     const ReentryGuard::Scope scope(m_guard);
 *     emit frameArrived(frame);
 *     if (!scope.alive())       // a receiver deleted us: touch no member, return
 *         return;
 *     if (scope.interrupted())  // our state was thrown away meanwhile: what
 *         return;               // this call was doing no longer applies
 * @endcode
 *
 * The owner calls interrupt() wherever it throws away the state that a caller
 * further up the stack may be working on: a close, a lost connection, a new link.
 *
 * While a scope is open, isCallingOut() is true. The owner then puts off what
 * would pull the ground from under those callers: it does not delete a socket
 * inside the socket's own signal, blanks a listener instead of removing it from
 * the list being walked, and hands an object that callers may still read to
 * keepWhileCallingOut(), which frees it when the last scope closes.
 *
 * The guard lives in the owner; the scopes share a small record with it that
 * outlives the owner until the last scope closes. Everything runs in one thread,
 * so the counts are plain integers: a scope costs a few instructions, which
 * matters on paths taken once per received frame.
 */
class KELVODRIVER_EXPORT ReentryGuard
{
    struct Record
    {
        int scopes = 0;
        // Kept apart from scopes: side by side, the compiler updates both with one
        // wide access, which must wait for the two narrow stores of the scope that
        // closed just before (a stall on every call out).
        quint64 interruptions = 0;
        // The guard's own reference plus one per open scope.
        int references = 1;
        bool ownerAlive = true;
        std::vector<std::shared_ptr<void>> kept;
    };

public:
    ReentryGuard();
    /** Tells every open scope that the owner is gone. */
    ~ReentryGuard();
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

    /** Whether a call out of the owner is in progress. */
    bool isCallingOut() const { return m_record->scopes > 0; }
    /** Tells every open scope that the state it started from was thrown away. */
    void interrupt() { ++m_record->interruptions; }

    /** Frees @p object when no call out is in progress any more (at once when none is). */
    template <typename T> void keepWhileCallingOut(std::unique_ptr<T> object)
    {
        if (isCallingOut())
            m_record->kept.emplace_back(std::shared_ptr<T>(std::move(object)));
    }

    /** One call out: open it on the stack just before the call. */
    class Scope
    {
    public:
        explicit Scope(ReentryGuard& guard)
            : m_record(guard.m_record), m_interruptions(m_record->interruptions)
        {
            ++m_record->scopes;
            ++m_record->references;
        }
        ~Scope()
        {
            // The common case stays inline; freeing is rare and out of line.
            if (--m_record->scopes == 0 && !m_record->kept.empty())
                releaseKept(m_record);
            if (--m_record->references == 0)
                destroy(m_record);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        /** Whether the owner still exists. */
        bool alive() const { return m_record->ownerAlive; }
        /** Whether the owner is gone or was interrupted since this scope opened. */
        bool interrupted() const
        {
            return !m_record->ownerAlive || m_record->interruptions != m_interruptions;
        }
        /** Whether the owner exists and no other call out encloses this one. */
        bool isOutermost() const { return m_record->ownerAlive && m_record->scopes == 1; }

    private:
        Record* m_record;
        quint64 m_interruptions;
    };

private:
    static void releaseKept(Record* record);
    static void destroy(Record* record);

    Record* m_record;
};

} // namespace KelvoDriver
} // namespace Velmar
