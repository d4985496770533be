// Listeners are told synchronously, in the order values are set, also when a listener sets a value.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Sets values on int notifiers and compares the exact sequence of what their listeners logged. No
// test here runs the event loop, so each expected callback must have finished by the time set()
// returns. A callback may take the new value alone, or the previous and the new one. The handles
// are kept in variables because a destroyed handle stops listening.
class Contador : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};

TEST(ListenOrder, EveryListenerIsToldBeforeTheSetReturns) {
    const auto contador = NotifierProvider<Contador>();
    ProviderContainer c;
    QStringList log;
    auto a = c.listen(
        contador, [&](const int& antes, const int& ahora) { log << QStringLiteral("a:%1>%2").arg(antes).arg(ahora); });
    auto b = c.listen(contador, [&](const int& ahora) { log << QStringLiteral("b:%1").arg(ahora); });
    c.read(contador.notifier()).set(1);
    EXPECT_EQ(log, (QStringList{"a:0>1", "b:1"}));
    // Setting 1 over 1 is not filtered out: the listener with two arguments hears "1>1".
    c.read(contador.notifier()).set(1);  // an equal value is a new value too
    EXPECT_EQ(log, (QStringList{"a:0>1", "b:1", "a:1>1", "b:1"}));
}

TEST(ListenOrder, AValueSetByAListenerReachesEveryoneAfterThePreviousOne) {
    const auto contador = NotifierProvider<Contador>();
    ProviderContainer c;
    QStringList log;
    auto a = c.listen(contador, [&](const int& antes, const int& ahora) {
        log << QStringLiteral("a:%1>%2").arg(antes).arg(ahora);
        // This set happens while 1 is still being delivered and b has not heard it yet. The
        // delivery of 2 must wait for b, or b would hear 2 before 1. The condition also stops the
        // listener from setting values without end.
        if (ahora == 1) c.read(contador.notifier()).set(2);
    });
    auto b = c.listen(
        contador, [&](const int& antes, const int& ahora) { log << QStringLiteral("b:%1>%2").arg(antes).arg(ahora); });
    c.read(contador.notifier()).set(1);
    EXPECT_EQ(log, (QStringList{"a:0>1", "b:0>1", "a:1>2", "b:1>2"}));
    EXPECT_EQ(c.read(contador), 2);
}

TEST(ListenOrder, ListenersOfDifferentProvidersFollowTheOrderOfTheSets) {
    const auto uno = NotifierProvider<Contador>();
    const auto dos = NotifierProvider<Contador>();
    ProviderContainer c;
    QStringList log;
    auto a = c.listen(uno, [&](const int& v) { log << QStringLiteral("uno:%1").arg(v); });
    auto b = c.listen(dos, [&](const int& v) { log << QStringLiteral("dos:%1").arg(v); });
    // dos is set first although uno was listened to first: the order of the sets decides, not the
    // order of the subscriptions.
    c.read(dos.notifier()).set(1);
    c.read(uno.notifier()).set(2);
    c.read(dos.notifier()).set(3);
    EXPECT_EQ(log, (QStringList{"dos:1", "uno:2", "dos:3"}));
}

TEST(ListenOrder, AClosedOrDestroyedSubscriptionHearsNothing) {
    const auto contador = NotifierProvider<Contador>();
    ProviderContainer c;
    int oidos = 0;
    auto cerrada = c.listen(contador, [&](const int&) { ++oidos; });
    cerrada.close();
    {
        // Never closed by hand; leaving the block destroys the handle, which must have the same
        // effect as close().
        auto temporal = c.listen(contador, [&](const int&) { ++oidos; });
    }
    // Closing another listener from inside a callback stops it from hearing this very change.
    ProviderSubscription segunda;
    // primera is registered before segunda and so runs first, closing segunda before its turn. The
    // handle was declared empty above so that this callback could capture it.
    auto primera = c.listen(contador, [&](const int&) { segunda.close(); });
    segunda = c.listen(contador, [&](const int&) { ++oidos; });
    c.read(contador.notifier()).set(5);
    EXPECT_EQ(oidos, 0);
    EXPECT_FALSE(cerrada.active());
}

TEST(ListenOrder, RefListenLastsForOneEvaluation) {
    const auto contador = NotifierProvider<Contador>();
    const auto version = NotifierProvider<Contador>();
    QStringList log;
    const auto observador = Provider<int>([&](Ref& ref) {
        // Only version is watched, so setting it causes a new evaluation. Setting contador just
        // calls the listener below.
        const int v = ref.watch(version);
        // v is copied, so each log entry tells which evaluation registered the listener.
        ref.listen(contador, [&log, v](const int& ahora) { log << QStringLiteral("v%1:%2").arg(v).arg(ahora); });
        return v;
    });
    ProviderContainer c;
    c.read(observador);
    c.read(contador.notifier()).set(1);
    c.read(version.notifier()).set(7);
    // This read makes sure that the second evaluation has run. Its listener replaces the first
    // one; if both were alive, the next set would log "v0:2" as well as "v7:2".
    EXPECT_EQ(c.read(observador), 7);
    c.read(contador.notifier()).set(2);
    EXPECT_EQ(log, (QStringList{"v0:1", "v7:2"}));
}

TEST(ListenOrder, AThrowingListenerDoesNotStopTheOthers) {
    const auto contador = NotifierProvider<Contador>();
    ProviderContainer c;
    int oidos = 0;
    auto a = c.listen(contador, [](const int&) { throw std::runtime_error("falla"); });
    auto b = c.listen(contador, [&](const int&) { ++oidos; });
    // The exception from a must neither reach the code that sets the value nor keep b from being
    // called.
    EXPECT_NO_THROW(c.read(contador.notifier()).set(3));
    EXPECT_EQ(oidos, 1);
}

}  // namespace
