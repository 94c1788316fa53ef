// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/ReentryGuard.h>

#include <QTest>

#include <memory>

using Velmar::KelvoDriver::ReentryGuard;

namespace {

/** Counts its instances, so that a test sees when one is freed. */
struct Tracked
{
    // The destructor writes through m_alive, so the counter must outlive every Tracked that points
    // at it.
    explicit Tracked(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Tracked() { --*m_alive; }
    int* m_alive;
};

} // namespace

class tst_ReentryGuard : public QObject
{
    Q_OBJECT

private slots:
    // The guard is destroyed while two scopes are still open, and both scopes are read afterwards.
    void scopeSeesOwnerDeleted()
    {
        auto owner = std::make_unique<ReentryGuard>();
        QVERIFY(!owner->isCallingOut());
        const ReentryGuard::Scope outer(*owner);
        {
            const ReentryGuard::Scope inner(*owner);
            QVERIFY(owner->isCallingOut());
            QVERIFY(inner.alive());
            QVERIFY(!inner.interrupted());
            // The inner scope was opened while the outer one was open, so it is not the outermost.
            QVERIFY(!inner.isOutermost());
            owner.reset();
            QVERIFY(!inner.alive());
            // Deleting the owner counts as an interruption for each open scope, besides ending
            // alive().
            QVERIFY(inner.interrupted());
        }
        // The record outlives the owner until the last scope closes.
        QVERIFY(!outer.alive());
        // Once the owner is gone, even the first scope opened stops reporting itself as outermost.
        QVERIFY(!outer.isOutermost());
    }

    void interruptionReachesOnlyOpenScopes()
    {
        ReentryGuard guard;
        const ReentryGuard::Scope outer(guard);
        QVERIFY(outer.isOutermost());
        // Only scopes open at this call are marked; interrupting does not make the guard dead.
        guard.interrupt();
        const ReentryGuard::Scope later(guard);
        QVERIFY(outer.interrupted());
        QVERIFY(outer.alive());
        QVERIFY(!later.interrupted());
    }

    void keptObjectLivesUntilLastScopeCloses()
    {
        ReentryGuard guard;
        int alive = 0;
        guard.keepWhileCallingOut(std::make_unique<Tracked>(&alive));
        // With no scope open, the object is released at once, so the count goes from 1 back to 0.
        QCOMPARE(alive, 0);
        {
            const ReentryGuard::Scope outer(guard);
            {
                const ReentryGuard::Scope inner(guard);
                guard.keepWhileCallingOut(std::make_unique<Tracked>(&alive));
            }
            // The object kept inside the inner scope survives its close and goes only with the
            // last scope.
            QCOMPARE(alive, 1);
        }
        QCOMPARE(alive, 0);
    }

    void keptObjectOutlivesOwner()
    {
        int alive = 0;
        auto owner = std::make_unique<ReentryGuard>();
        {
            const ReentryGuard::Scope scope(*owner);
            owner->keepWhileCallingOut(std::make_unique<Tracked>(&alive));
            // Deleting the owner does not free the kept object; the open scope still holds it.
            owner.reset();
            QCOMPARE(alive, 1);
        }
        QCOMPARE(alive, 0);
    }
};

QTEST_GUILESS_MAIN(tst_ReentryGuard)
#include "tst_reentryguard.moc"
