// An awaited future (p.future() read or watched, refresh of an asynchronous kind) always completes: with
// the newest evaluation's value or error, also when nobody listens to the provider while it is invalidated.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using testing_support::procesarEventos;

// How an awaited task ended, so that a test can tell "not yet" without waiting forever.
template <typename T>
struct Espera {
    // Set last, after any of the three outcomes, so when it is true the other fields are final.
    bool terminada = false;
    std::optional<T> valor;
    QString error;
    bool dispuesto = false;
};

// Both parameters are taken by value, so they live in the coroutine's own frame while it is
// suspended. A reference to the task would dangle as soon as `iniciar` returned.
template <typename T>
QCoro::Task<void> seguir(QCoro::Task<T> tarea, std::shared_ptr<Espera<T>> espera) {
    // Disposal has a handler of its own, placed first because handlers are tried in order. A test
    // can then tell a provider that went away from an evaluation that failed.
    try {
        espera->valor.emplace(co_await std::move(tarea));
    } catch (const ProviderDisposedError&) {
        espera->dispuesto = true;
    } catch (const std::exception& e) {
        espera->error = QString::fromUtf8(e.what());
    }
    espera->terminada = true;
}

template <typename T>
std::shared_ptr<Espera<T>> iniciar(QCoro::Task<T> tarea) {
    auto espera = std::make_shared<Espera<T>>();
    // The returned task is dropped on purpose: a QCoro coroutine goes on running without it. The
    // shared pointer keeps the result alive for whichever ends last, the coroutine or the test.
    seguir(std::move(tarea), espera);
    return espera;
}

// The provider creates the notifier itself and passes it nothing, so the gate reaches build()
// through this pointer. The fixture sets it for each test, and it is valid while that fixture
// lives.
inline Gate<int>* gGate = nullptr;

class Contador : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build(Ref&) override {
        auto tarea = gGate->wait();
        co_return co_await std::move(tarea);
    }
};

class FuturoEsperado : public ::testing::Test {
protected:
    FuturoEsperado() { gGate = &gate; }

    // Started by `iniciar`, invalidated while loading with nobody listening; the first evaluation's
    // answer is dropped, the second one's must reach the waiter.
    template <typename P, typename Iniciar>
    void terminaConLaEvaluacionMasNueva(const P& p, Iniciar iniciarEspera) {
        ProviderContainer c{ProviderContainerOptions{.retries = false}};
        auto espera = iniciarEspera(c, p);
        // The waiter already holds the future of the first evaluation, in slot 0. Invalidating
        // makes that one outdated, and its answer, 1, arrives next and must not end the wait.
        c.invalidate(p);
        procesarEventos();
        gate.open(0, 1);
        procesarEventos();
        // A second slot shows that the provider was evaluated again although it has no listener.
        // It also guards the open(1, 2) below, which needs that slot.
        ASSERT_EQ(gate.size(), 2u) << "rebuilt for the waiter";
        EXPECT_FALSE(espera->terminada);
        gate.open(1, 2);
        procesarEventos();
        EXPECT_TRUE(espera->terminada);
        // A 1 here would mean that the outdated answer got through.
        EXPECT_EQ(espera->valor, 2);
    }

    Gate<int> gate;
    const FutureProvider<int> futuro{[this](Ref&) { return gate.wait(); }};
    // A stream gives its values through the sink and its task returns nothing, so the waiter must
    // be completed by the first value added.
    const StreamProvider<int> flujo{[this](Ref&, StreamSink<int> sink) -> QCoro::Task<void> {
        auto tarea = gate.wait();
        sink.add(co_await std::move(tarea));
    }};
    const AsyncNotifierProvider<Contador> notificador;
};

// Both are generic, so the same steps run on the three kinds of provider, whose types differ.
const auto leerFuturo = [](ProviderContainer& c, const auto& p) { return iniciar(c.read(p.future())); };
// Here refresh() meets a provider that was not evaluated yet and must start one evaluation, not
// two: the helper expects two slots in all after the invalidation.
const auto refrescar = [](ProviderContainer& c, const auto& p) { return iniciar(c.refresh(p)); };

TEST_F(FuturoEsperado, ReadingTheFutureOfEachAsyncKindEndsWithTheNewestEvaluation) {
    {
        SCOPED_TRACE("future");
        terminaConLaEvaluacionMasNueva(futuro, leerFuturo);
    }
    // Empties the gate so the next kind counts its slots from 0 again. The object stays the same,
    // so `gGate` and the provider lambdas still reach it.
    gate = {};
    {
        SCOPED_TRACE("stream");
        terminaConLaEvaluacionMasNueva(flujo, leerFuturo);
    }
    gate = {};
    {
        SCOPED_TRACE("async notifier");
        terminaConLaEvaluacionMasNueva(notificador, leerFuturo);
    }
}

TEST_F(FuturoEsperado, ARefreshOfEachAsyncKindEndsWithTheNewestEvaluation) {
    {
        SCOPED_TRACE("future");
        terminaConLaEvaluacionMasNueva(futuro, refrescar);
    }
    gate = {};
    {
        SCOPED_TRACE("stream");
        terminaConLaEvaluacionMasNueva(flujo, refrescar);
    }
    gate = {};
    {
        SCOPED_TRACE("async notifier");
        terminaConLaEvaluacionMasNueva(notificador, refrescar);
    }
}

TEST_F(FuturoEsperado, TheNewestEvaluationsErrorReachesTheWaiter) {
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
    auto espera = iniciar(c.read(futuro.future()));
    c.invalidate(futuro);
    procesarEventos();
    // The outdated evaluation succeeds and the newest fails. The waiter must get the failure, not
    // the earlier success.
    gate.open(0, 1);
    procesarEventos();
    ASSERT_EQ(gate.size(), 2u);
    gate.fail(1, "sin red");
    procesarEventos();
    EXPECT_TRUE(espera->terminada);
    EXPECT_EQ(espera->error, "sin red");
}

TEST_F(FuturoEsperado, AProviderAwaitingAnotherThroughWatchEndsWhenTheOtherIsInvalidated) {
    // Watches the future and not the value, so this computation suspends inside the other
    // provider's wait. Just `futuro` calls the gate, which is why two slots are expected although
    // two providers are involved.
    const FutureProvider<int> porDiez{[this](Ref& ref) -> QCoro::Task<int> {
        auto tarea = ref.watch(futuro.future());
        co_return co_await std::move(tarea) * 10;
    }};
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
    auto espera = iniciar(c.read(porDiez.future()));
    c.invalidate(futuro);
    procesarEventos();
    gate.open(0, 1);
    procesarEventos();
    ASSERT_EQ(gate.size(), 2u);
    gate.open(1, 2);
    procesarEventos();
    EXPECT_TRUE(espera->terminada);
    // The newest answer times ten, 2 * 10. The outdated 1 would have given 10.
    EXPECT_EQ(espera->valor, 20);
}

TEST_F(FuturoEsperado, AnAutoDisposeProviderDisposedWhileAwaitedEndsTheWaiterWithDisposal) {
    const auto pasajero = FutureProvider<int>([this](Ref&) { return gate.wait(); }).autoDispose();
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
    // Reading the future does not count as listening, so nothing holds the provider even though a
    // task is waiting for it.
    auto espera = iniciar(c.read(pasajero.future()));
    procesarEventos();  // nobody listens: disposed
    EXPECT_FALSE(c.exists(pasajero));
    // Slot 0 has not been answered yet, so it is the disposal that ends the wait. Otherwise the
    // task would hang for as long as the computation did.
    EXPECT_TRUE(espera->terminada);
    EXPECT_TRUE(espera->dispuesto);
    gate.open(0, 1);  // the computation ends too, to nobody
}

}  // namespace
