// Auto-dispose providers go one event-loop turn after their last listener; the others stay.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using testing_support::procesarEventos;

class AutoDispose : public ::testing::Test {
protected:
    // The build count is also the value the providers give, so a value of 2 proves a second build
    // and a 1 proves that the first one was kept.
    int builds = 0;
    int disposals = 0;
    const FutureProvider<int> efimero = FutureProvider<int>([this](Ref& ref) -> QCoro::Task<int> {
                                            ref.onDispose([this] { ++disposals; });
                                            co_return ++builds;
                                        }).autoDispose();
    const FutureProvider<int> duradero{[this](Ref& ref) -> QCoro::Task<int> {
        ref.onDispose([this] { ++disposals; });
        co_return ++builds;
    }};
    // Declared after the counters and the providers, so it is destroyed first. Its dispose
    // callbacks still write to `disposals` at that point.
    ProviderContainer c;

    ProviderSubscription escuchar(const FutureProvider<int>& p) {
        return c.listen(p, [](const AsyncValue<int>&) {});
    }
};

TEST_F(AutoDispose, GoesOneTurnAfterTheLastListenerLeaves) {
    auto a = escuchar(efimero);
    auto b = escuchar(efimero);
    // One listener is left, so a turn of the event loop must not remove the provider.
    a.close();
    procesarEventos();
    EXPECT_TRUE(c.exists(efimero));
    b.close();
    EXPECT_TRUE(c.exists(efimero));  // not inside close()
    EXPECT_EQ(disposals, 0);
    procesarEventos();
    EXPECT_FALSE(c.exists(efimero));
    EXPECT_EQ(disposals, 1);
}

TEST_F(AutoDispose, ANewListenerInTheSameTurnKeepsItWithoutRefetching) {
    auto pagina1 = escuchar(efimero);
    pagina1.close();
    // The removal is decided when the turn comes, not when the last listener closes. By then this
    // listener is there, so the first build stays, as when one page replaces another.
    auto pagina2 = escuchar(efimero);
    procesarEventos();
    EXPECT_TRUE(c.exists(efimero));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(c.read(efimero).value(), 1);
}

TEST_F(AutoDispose, IsBuiltAfreshWhenWatchedAgainAfterDisposal) {
    // The subscription is closed in the same statement, so the provider was built once and has no
    // listener when the events run.
    escuchar(efimero).close();
    procesarEventos();
    auto otra = escuchar(efimero);
    EXPECT_EQ(c.read(efimero).value(), 2);
}

TEST_F(AutoDispose, KeepAliveIsTheDefault) {
    // The same steps as for the provider that goes, so what differs in the outcome comes from
    // autoDispose() alone.
    escuchar(duradero).close();
    procesarEventos();
    EXPECT_TRUE(c.exists(duradero));
    EXPECT_EQ(disposals, 0);
}

TEST_F(AutoDispose, AReadAloneDoesNotKeepIt) {
    // The computation has nothing to wait for, so the value is there in the very read that builds
    // it. A read leaves no listener behind, and the provider goes in the next turn.
    EXPECT_EQ(c.read(efimero).value(), 1);
    procesarEventos();
    EXPECT_FALSE(c.exists(efimero));
}

TEST_F(AutoDispose, ADependentKeepsItAliveUntilTheDependentGoes) {
    // The watch inside `derivado` is all that holds `efimero`. Closing `sub` removes the
    // dependent, which releases its watch, and both are gone after one round of events.
    // `disposals` ends at 1 because `derivado` registers no callback.
    const auto derivado = Provider<int>([this](Ref& ref) { return ref.watch(efimero).valueOr(-1) * 10; }).autoDispose();
    auto sub = c.listen(derivado, [](const int&) {});
    procesarEventos();
    EXPECT_TRUE(c.exists(efimero));
    sub.close();
    procesarEventos();
    EXPECT_FALSE(c.exists(derivado));
    EXPECT_FALSE(c.exists(efimero));
    EXPECT_EQ(disposals, 1);
}

TEST_F(AutoDispose, FamilyMembersGoOneByOne) {
    QStringList idos;
    const auto detalle = ProviderFamily<QString, QString>([&](Ref& ref, const QString& id) {
                             // The id is captured by value because the callback outlives the build
                             // and its reference parameter.
                             ref.onDispose([&idos, id] { idos << id; });
                             return id;
                         }).autoDispose();
    auto a = c.listen(detalle(QStringLiteral("a")), [](const QString&) {});
    auto b = c.listen(detalle(QStringLiteral("b")), [](const QString&) {});
    a.close();
    procesarEventos();
    EXPECT_EQ(idos, QStringList{"a"});
    EXPECT_FALSE(c.exists(detalle(QStringLiteral("a"))));
    EXPECT_TRUE(c.exists(detalle(QStringLiteral("b"))));
    b.close();
    // The turn that would remove "b" has not come yet. Disposing the container runs the callback
    // at once, so "b" is in the list without processing events.
    c.dispose();  // before `idos` goes
    EXPECT_EQ(idos, (QStringList{"a", "b"}));
}

}  // namespace
