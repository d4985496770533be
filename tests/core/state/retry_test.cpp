// A failing provider is computed again: the standard ladder, per-provider policies, the container switch.
#include "core/state/state.h"
#include "core/platform/fakes/fake_timers.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

// A failure that, in this test, stands for "the backend answered": the session does not retry it.
struct RespuestaDelServidor : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Retries on, every wait recorded and cut to nothing.
struct Escalera {
    // Waits in milliseconds in the order they were asked for; their number is also the number of
    // retries scheduled.
    std::vector<long long> pedidos;
    // The hook captures this, so the Escalera has to outlive the container that takes these
    // options. The tests declare it before the container for that reason.
    ProviderContainerOptions opciones() {
        return {.retries = true, .retryDelay = [this](std::chrono::milliseconds d) {
                    pedidos.push_back(d.count());
                    return 0ms;
                }};
    }
};

TEST(Retry, TheStandardLadder) {
    // Each wait doubles from 200 ms until 200 * 2^5 = 6400 ms, reached at index 5, and stays there
    // for the rest.
    const std::vector<long long> esperados{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400};
    const auto politica = RetryPolicy::standard();
    const auto error = std::make_exception_ptr(std::runtime_error("x"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(politica.next(i, error), std::chrono::milliseconds(esperados[i])) << i;
    // The first argument counts the retries already made, from 0. Indexes 0 to 9 give a wait and
    // 10 gives none, so one evaluation may be followed by ten retries, eleven attempts in all.
    EXPECT_EQ(politica.next(10, error), std::nullopt);
    // The kind of failure matters too: a logic_error and a ProviderDisposedError are refused even
    // at index 0, where a runtime_error would get 200 ms.
    EXPECT_EQ(politica.next(0, std::make_exception_ptr(std::logic_error("bug"))), std::nullopt);
    EXPECT_EQ(politica.next(0, std::make_exception_ptr(ProviderDisposedError("ido"))), std::nullopt);
}

TEST(Retry, AFailingFutureIsTriedElevenTimesThenShowsItsError) {
    Escalera escalera;
    int intentos = 0;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        ++intentos;
        throw std::runtime_error("sin conexión");
        // Not reached, but the co_return makes this lambda a coroutine. The exception is then kept
        // in the returned task; in an ordinary function it would leave the call itself.
        co_return 0;
    });
    ProviderContainer c(escalera.opciones());
    auto sub = c.listen(p, [](const AsyncValue<int>&) {});
    // Both conditions are needed: the counter rises at the start of an attempt, before its failure
    // has become the visible state.
    ASSERT_TRUE(esperarHasta([&] { return intentos == 11 && !c.read(p).isLoading(); }));
    // Gives a twelfth attempt the chance to show itself before the counter is checked again.
    procesarEventos(20);
    EXPECT_EQ(intentos, 11);
    EXPECT_EQ(escalera.pedidos, (std::vector<long long>{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400}));
    EXPECT_EQ(c.read(p).errorText(), "sin conexión");
}

TEST(Retry, TheErrorShowsWhileARetryIsPendingAndASuccessEndsTheLadder) {
    Escalera escalera;
    int intentos = 0;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        // Attempts 1 and 2 fail and attempt 3 returns its own number, so a value of 3 also proves
        // which attempt supplied it.
        if (++intentos < 3) throw std::runtime_error("caído");
        co_return intentos;
    });
    ProviderContainer c(escalera.opciones());
    QStringList vistos;
    auto sub = c.listen(p, [&](const AsyncValue<int>& v) {
        vistos << (v.isLoading()  ? QStringLiteral("loading")
                   : v.hasError() ? QStringLiteral("error")
                                  : QStringLiteral("data"));
    });
    EXPECT_TRUE(c.read(p).hasError());  // the first failure shows at once
    ASSERT_TRUE(esperarHasta([&] { return c.read(p).hasValue(); }));
    EXPECT_EQ(c.read(p).value(), 3);
    // The listener hears changes, so the failure already present when it subscribed is missing.
    // The first retry gives "loading" and "error", the second "loading" and "data".
    EXPECT_EQ(vistos, (QStringList{"loading", "error", "loading", "data"}));
    // After a success the ladder starts over.
    intentos = 0;
    c.invalidate(p);
    ASSERT_TRUE(esperarHasta([&] { return intentos == 3; }));
    // The third and fourth waits are 200 and 400 again. Had the count survived the success, they
    // would have been 800 and 1600.
    EXPECT_EQ(escalera.pedidos, (std::vector<long long>{200, 400, 200, 400}));
}

// Like the session's own policy: one retry after 500 ms, not when the backend answered; loading meanwhile.
RetryPolicy unaVezSalvoRespuesta() {
    return RetryPolicy::custom(
        [](int hechos, const std::exception_ptr& error) -> std::optional<std::chrono::milliseconds> {
            // hechos is the number of retries already made, so the second failure ends the ladder
            // whatever its type.
            if (hechos > 0) return std::nullopt;
            try {
                // An exception_ptr does not reveal its type; throwing it again lets the catch
                // clauses sort it. Other types fall through the empty handler to the 500 ms below.
                std::rethrow_exception(error);
            } catch (const RespuestaDelServidor&) {
                return std::nullopt;
            } catch (...) {
            }
            return 500ms;
        },
        WhileRetrying::stayLoading);
}

TEST(Retry, AProviderWithItsOwnPolicyStaysLoadingWhileItsRetryIsPending) {
    Escalera escalera;
    int intentos = 0;
    // While true, the retry fails as well and the error has to come out; set to false later, the
    // retry succeeds.
    bool segundoFalla = true;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
                       ++intentos;
                       if (intentos == 1 || segundoFalla) throw std::runtime_error("almacén ilegible");
                       co_return 1;
                   }).retry(unaVezSalvoRespuesta());
    ProviderContainer c(escalera.opciones());
    QStringList vistos;
    auto sub = c.listen(p, [&](const AsyncValue<int>& v) {
        vistos << (v.isLoading() ? "loading" : v.hasError() ? "error" : "data");
    });
    // The first attempt has already failed here. Its policy has a retry pending and asks to stay
    // loading, so the failure is held back.
    EXPECT_TRUE(c.read(p).isLoading());
    ASSERT_TRUE(esperarHasta([&] { return !c.read(p).isLoading(); }));
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(c.read(p).errorText(), "almacén ilegible");
    // One change in all: the state was loading at subscription and remained so through the first
    // failure and the retry. The second failure, with no retry left, is what the listener hears.
    EXPECT_EQ(vistos, QStringList{"error"});
    // The provider's own 500 ms also goes through the container's retryDelay hook, which records
    // it and shortens it to zero.
    EXPECT_EQ(escalera.pedidos, std::vector<long long>{500});

    segundoFalla = false;
    // The restarted counter makes the first attempt after the invalidation fail again. Reaching a
    // value then takes a retry, which shows that the one retry used above is granted anew.
    intentos = 0;
    c.invalidate(p);
    ASSERT_TRUE(esperarHasta([&] { return c.read(p).hasValue() && !c.read(p).isLoading(); }));
    EXPECT_EQ(intentos, 2);
}

TEST(Retry, APolicyMayRefuseSomeFailures) {
    Escalera escalera;
    int intentos = 0;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
                       ++intentos;
                       // Same base class as the failures that are retried; the policy tells them
                       // apart by this derived type.
                       throw RespuestaDelServidor("401");
                       co_return 0;
                   }).retry(unaVezSalvoRespuesta());
    ProviderContainer c(escalera.opciones());
    // The stayLoading choice applies while a retry is pending. This failure is refused one, so its
    // error shows on the first read.
    EXPECT_EQ(c.read(p).errorText(), "401");
    procesarEventos(20);
    EXPECT_EQ(intentos, 1);
    // A refused failure does not even reach the delay hook.
    EXPECT_TRUE(escalera.pedidos.empty());
}

TEST(Retry, NoRetryByPolicyOrByContainerOption) {
    Escalera escalera;
    // Shared by both providers, so the final 2 means one attempt each.
    int intentos = 0;
    const auto sinPolitica = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
                                 ++intentos;
                                 throw std::runtime_error("x");
                                 co_return 0;
                             }).retry(RetryPolicy::none());
    const auto conPolitica = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
                                 ++intentos;
                                 throw std::runtime_error("x");
                                 co_return 0;
                             }).retry(unaVezSalvoRespuesta());
    {
        // Retries are on in this container, so it is the provider's none() that stops them.
        ProviderContainer c(escalera.opciones());
        EXPECT_TRUE(c.read(sinPolitica).hasError());
        procesarEventos(20);
    }
    {
        // The reverse case: the provider's policy would grant a retry, and the container's switch
        // overrules it. With no retry pending, stayLoading has no effect either.
        ProviderContainer c({.retries = false});
        EXPECT_TRUE(c.read(conPolitica).hasError());  // at once, not loading
        procesarEventos(20);
    }
    EXPECT_EQ(intentos, 2);
}

TEST(Retry, OnlyTheFailingDependencyRetriesNotWhatAwaitsIt) {
    Escalera escalera;
    int intentosBase = 0;
    int intentosDerivado = 0;
    const auto base = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        // Two failures before a value: the container's standard ladder carries this provider to
        // attempt 3.
        if (++intentosBase < 3) throw std::runtime_error("caído");
        co_return 5;
    });
    // Gets an entry whenever the dependent's own policy is asked for a wait.
    QStringList propios;
    const auto derivado = FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
                              ++intentosDerivado;
                              co_return co_await ref.watch(base.future()) * 2;
                          }).retry(RetryPolicy::custom([&](int, const std::exception_ptr&) {
        propios << "derivado";
        return std::optional<std::chrono::milliseconds>(0ms);
    }));
    ProviderContainer c(escalera.opciones());
    auto sub = c.listen(derivado, [](const AsyncValue<int>&) {});
    ASSERT_TRUE(esperarHasta([&] { return c.read(derivado).hasValue() && !c.read(derivado).isLoading(); }));
    // The third attempt of the base gives 5, and the dependent doubles it.
    EXPECT_EQ(c.read(derivado).value(), 10);
    EXPECT_TRUE(propios.isEmpty());
    EXPECT_EQ(intentosBase, 3);
}

TEST(Retry, InvalidateCancelsAPendingRetry) {
    int intentos = 0;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        if (++intentos == 1) throw std::runtime_error("una vez");
        co_return intentos;
    });
    // A real wait this time: 30 ms keep the retry pending while the next lines run.
    ProviderContainer c({.retries = true, .retryDelay = [](auto) { return 30ms; }});
    auto sub = c.listen(p, [](const AsyncValue<int>&) {});
    // Called while the retry of the first failure is still waiting, so there are two reasons to
    // evaluate again: the invalidation and the timer.
    c.invalidate(p);
    // Runs well past the 30 ms, so a retry that had survived would have made a third attempt by
    // the time the counter is checked.
    procesarEventos(80);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(c.read(p).value(), 2);
}

// The real ladder, timed by a fake timer source: each attempt comes at its instant, none before.
TEST(Retry, TheLadderRunsOnTheContainersTimerSourceWithoutWaiting) {
    // Declared before the container, which keeps its address and must therefore be destroyed
    // first.
    FakeTimerSource timers;
    std::vector<long long> instantes;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        instantes.push_back(timers.ahora().count());
        throw std::runtime_error("sin conexión");
        co_return 0;
    });
    ProviderContainer c({.retries = true, .timers = &timers});
    auto sub = c.listen(p, [](const AsyncValue<int>&) {});
    procesarEventos();
    EXPECT_EQ(instantes, std::vector<long long>{0});
    // One millisecond short of the first wait of 200 ms: nothing may run yet.
    timers.avanzar(199ms);
    procesarEventos();
    EXPECT_EQ(instantes, std::vector<long long>{0});
    // The clock goes from 199 to 12199 ms in steps of a second, yet attempts are noted at 200 and
    // 600: during an advance each timer sees its own due instant, not the end of the step.
    for (int i = 0; i < 12; ++i) {
        timers.avanzar(1s);
        procesarEventos();
    }
    timers.avanzar(60s);
    procesarEventos();
    // Running sums of the ladder: 200, 200 + 400 = 600, 600 + 800 = 1400, and so on to 12600, then
    // one every 6400 ms. The last five fall inside the single 60 s jump.
    EXPECT_EQ(instantes, (std::vector<long long>{0, 200, 600, 1400, 3000, 6200, 12600, 19000, 25400, 31800, 38200}));
    EXPECT_EQ(c.read(p).errorText(), "sin conexión");
    // After the eleventh failure no further timer is armed.
    EXPECT_EQ(timers.pendientes(), 0u);
}

TEST(Retry, DisposingTheContainerStopsAPendingRetry) {
    FakeTimerSource timers;
    int intentos = 0;
    const auto p = FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        ++intentos;
        throw std::runtime_error("caído");
        co_return 0;
    });
    {
        ProviderContainer c({.retries = true, .timers = &timers});
        auto sub = c.listen(p, [](const AsyncValue<int>&) {});
        procesarEventos();
        // The first attempt has failed and its retry waits on the fake source, which outlives this
        // container.
        EXPECT_EQ(timers.pendientes(), 1u);
    }
    // Far beyond the 200 ms wait: a timer left behind would fire here and raise the counter.
    timers.avanzar(1min);
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(timers.pendientes(), 0u);
}

}  // namespace
