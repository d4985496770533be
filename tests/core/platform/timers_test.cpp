// The timer source: the fake fires by hand in time order, handles stop their timers, esperar resumes; the
// real one over QTimer honours the same handle rules.
#include "core/platform/fakes/fake_timers.h"
#include "core/platform/timers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(FakeTimers, AvanzarFiresWhatFallsDueInTimeOrderAtItsOwnInstant) {
    FakeTimerSource timers;
    QStringList vistos;
    // quien is copied because the parameter is gone once anota returns; the list and the timers
    // outlive the callbacks, so they are taken by reference. Each entry notes the fake's time at
    // the moment of firing.
    auto anota = [&](const char* quien) {
        return [&, quien] { vistos << QStringLiteral("%1@%2").arg(quien).arg(timers.ahora().count()); };
    };
    // The handles are kept in variables although nothing reads them: a handle that is destroyed
    // stops its timer.
    auto tarde = timers.singleShot(300ms, anota("tarde"));
    auto pronto = timers.singleShot(100ms, anota("pronto"));
    auto mismoInstante = timers.singleShot(100ms, anota("segundo"));  // the older first at the same instant
    auto cadaCien = timers.periodic(120ms, anota("tic"));

    timers.avanzar(99ms);
    EXPECT_TRUE(vistos.isEmpty());
    // 99 + 301 brings the time to 400 ms. The periodic timer fires at 120, 240 and 360, and its
    // next turn, 480, is still ahead. Every callback sees its own instant, not the 400 where the
    // advance ends.
    timers.avanzar(301ms);
    EXPECT_EQ(vistos, (QStringList{"pronto@100", "segundo@100", "tic@120", "tic@240", "tarde@300", "tic@360"}));
    EXPECT_EQ(timers.ahora(), 400ms);
    EXPECT_EQ(timers.pendientes(), 1u);  // only the periodic one is left
}

TEST(FakeTimers, ATimerStartedByACallbackFiresInTheSameAdvanceWhenDue) {
    FakeTimerSource timers;
    QStringList vistos;
    // Declared outside the callback so that the second timer outlives it. Started at 50 ms, it
    // falls due at 100, exactly where the advance ends, and a timer due at that instant still
    // fires.
    TimerHandle segundo;
    auto primero = timers.singleShot(50ms, [&] {
        vistos << "primero";
        segundo = timers.singleShot(50ms, [&] { vistos << QStringLiteral("segundo@%1").arg(timers.ahora().count()); });
    });
    timers.avanzar(100ms);
    EXPECT_EQ(vistos, (QStringList{"primero", "segundo@100"}));
}

TEST(FakeTimers, CancelDestroyAssignOrACallbackStopsATimer) {
    FakeTimerSource timers;
    int llamadas = 0;
    auto cuenta = [&] { ++llamadas; };
    auto cancelado = timers.singleShot(10ms, cuenta);
    cancelado.cancel();
    { auto destruido = timers.periodic(10ms, cuenta); }
    auto reemplazado = timers.singleShot(10ms, cuenta);
    // Assigning an empty handle over a live one stops the timer the live one held.
    reemplazado = TimerHandle();
    TimerHandle propio;
    propio = timers.periodic(10ms, [&] {
        ++llamadas;
        propio.cancel();  // a periodic timer that stops itself fires once
    });
    timers.avanzar(1s);
    // The single call comes from propio. Over this second, each of the periodic timers would
    // otherwise have fired about a hundred times.
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(timers.pendientes(), 0u);
}

TEST(FakeTimers, TheClockGivenMovesAlongWithIt) {
    FakeClock reloj;
    const auto inicio = reloj.nowUtc();
    FakeTimerSource timers(&reloj);
    QDateTime alDisparar;
    auto t = timers.singleShot(2s, [&] { alDisparar = reloj.nowUtc(); });
    timers.avanzar(5s);
    // The clock is moved to each due instant before its callback runs: it reads 2 s inside the
    // callback and 5 s once the advance is over.
    EXPECT_EQ(alDisparar, inicio.addSecs(2));
    EXPECT_EQ(reloj.nowUtc(), inicio.addSecs(5));
}

TEST(FakeTimers, EsperarResumesEachAwaitingTaskWhenTimeReachesIt) {
    FakeTimerSource timers;
    QStringList vistos;
    // The lambda is named and outlives both tasks, since its captures live in it; the two
    // parameters are copied into each coroutine.
    auto espera = [&](std::chrono::milliseconds cuanto, QString quien) -> QCoro::Task<void> {
        co_await timers.esperar(cuanto);
        vistos << QStringLiteral("%1@%2").arg(quien).arg(timers.ahora().count());
    };
    auto larga = espera(500ms, "larga");
    auto corta = espera(200ms, "corta");
    timers.avanzar(199ms);
    EXPECT_TRUE(vistos.isEmpty());
    timers.avanzar(1s);
    EXPECT_EQ(vistos, (QStringList{"corta@200", "larga@500"}));
    EXPECT_EQ(timers.pendientes(), 0u);
}

TEST(SystemTimers, SingleShotPeriodicAndEsperarRunOnTheEventLoopAndStopWithTheirHandle) {
    // This source is shared by the whole process, so the test counts its own callbacks and does
    // not look at what is pending.
    auto& timers = SystemTimerSource::instance();
    int unaVez = 0;
    int periodico = 0;
    int cancelado = 0;
    bool esperado = false;
    auto a = timers.singleShot(1ms, [&] { ++unaVez; });
    TimerHandle b;
    b = timers.periodic(1ms, [&] {
        if (++periodico == 3) b.cancel();  // stopping itself from its own callback
    });
    auto c = timers.singleShot(1ms, [&] { ++cancelado; });
    c.cancel();
    auto espera = [&]() -> QCoro::Task<void> {  // named: a coroutine lambda must outlive its task
        co_await timers.esperar(1ms);
        esperado = true;
    };
    auto tarea = espera();
    ASSERT_TRUE(testing_support::esperarHasta([&] { return unaVez == 1 && periodico == 3 && esperado; }));
    // Gives the event loop more time after the condition is met, so that an extra firing or the
    // cancelled timer would show in the counts.
    testing_support::procesarEventos(20);
    EXPECT_EQ(unaVez, 1);
    EXPECT_EQ(periodico, 3);
    EXPECT_EQ(cancelado, 0);
}

}  // namespace
