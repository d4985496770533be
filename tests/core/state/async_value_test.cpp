// AsyncValue: its states, the previous value kept while reloading and after an error, guard, when.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

namespace {

using testing_support::esperar;
using testing_support::procesarEventos;

using V = AsyncValue<int>;

// Turns the branch that `when` picks into a string with its payload, so a test compares the branch
// and what was handed to it at once.
QString rama(const V& v, WhenOptions o = {}) {
    return v.when([](const int& x) { return QStringLiteral("data:%1").arg(x); },
                  [](const QString& texto) { return QStringLiteral("error:") + texto; },
                  [] { return QStringLiteral("loading"); }, o);
}

TEST(AsyncValueStates, LoadingDataAndError) {
    const auto cargando = V::loading();
    EXPECT_TRUE(cargando.isLoading());
    EXPECT_FALSE(cargando.hasValue());
    EXPECT_FALSE(cargando.hasError());
    // With neither a value nor an error to give, value() throws a logic_error. Code that may run
    // while loading has to ask hasValue() or use valueOrNull(), which answers with null.
    EXPECT_THROW(cargando.value(), std::logic_error);
    EXPECT_EQ(cargando.valueOrNull(), nullptr);
    EXPECT_TRUE(V().isLoading());

    const auto dato = V::data(3);
    EXPECT_FALSE(dato.isLoading());
    EXPECT_EQ(dato.value(), 3);
    EXPECT_EQ(dato.errorText(), "");

    const auto error = V::error(std::runtime_error("No hay conexión"));
    EXPECT_TRUE(error.hasError());
    EXPECT_FALSE(error.isLoading());
    EXPECT_EQ(error.errorText(), "No hay conexión");
    // With no earlier value to fall back on, value() rethrows the stored exception with its own
    // type. Once a previous value has been carried over it returns that value instead, as the next
    // test shows.
    EXPECT_THROW(error.value(), std::runtime_error);
    EXPECT_EQ(error.valueOr(9), 9);
    ASSERT_NE(error.errorAs<std::runtime_error>(), nullptr);
    EXPECT_STREQ(error.errorAs<std::runtime_error>()->what(), "No hay conexión");
    // The stored type is matched, not just the fact that there is an error: runtime_error and
    // logic_error are unrelated siblings, so this gives null.
    EXPECT_EQ(error.errorAs<std::logic_error>(), nullptr);
    // An exception that is not a std::exception, here an int, has no what() to show, so a fixed
    // text stands in for it.
    EXPECT_EQ(V::error(std::make_exception_ptr(42)).errorText(), "Error desconocido");
}

TEST(AsyncValueStates, PreviousValueWhileReloadingAndAfterAnError) {
    const auto antes = V::data(1);
    const auto refrescando = V::loading().copyWithPrevious(antes);
    EXPECT_TRUE(refrescando.isLoading());
    EXPECT_TRUE(refrescando.isRefreshing());
    EXPECT_FALSE(refrescando.isReloading());
    EXPECT_EQ(refrescando.value(), 1);

    // A refresh and a reload both keep the old value and differ in their flag. That flag matters
    // to `when`, which by default shows the old data during a refresh and the loading branch
    // during a reload.
    const auto recargando = V::loading().copyWithPrevious(antes, /*isRefresh=*/false);
    EXPECT_TRUE(recargando.isReloading());
    EXPECT_EQ(recargando.value(), 1);

    const auto fallo = V::error(std::runtime_error("x")).copyWithPrevious(antes);
    EXPECT_TRUE(fallo.hasError());
    EXPECT_FALSE(fallo.isLoading());
    EXPECT_EQ(fallo.value(), 1);

    // Loading, error and value can all hold at once. The 1 came from `antes` through `fallo`, so a
    // value survives several steps until new data replaces it.
    const auto reintentando = V::loading().copyWithPrevious(fallo);
    EXPECT_TRUE(reintentando.isRefreshing());
    EXPECT_TRUE(reintentando.hasError());
    EXPECT_EQ(reintentando.value(), 1);

    // New data drops everything that came before, the error included. The line after it covers the
    // other end: a previous state with nothing in it leaves a plain loading, not a refresh.
    EXPECT_EQ(V::data(2).copyWithPrevious(fallo), V::data(2));
    EXPECT_FALSE(V::loading().copyWithPrevious(V::loading()).isRefreshing());
}

TEST(AsyncValueStates, WhenPicksTheBranchAScreenShows) {
    const auto fallo = V::error(std::runtime_error("x"));
    // An error wins over a kept value unless skipError is set, and a refresh over an error goes on
    // showing that error. The reload rows give "loading" by default and "data:1" with
    // skipLoadingOnReload, from the same state.
    const struct {
        V valor;
        WhenOptions opciones;
        QString esperado;
    } casos[] = {
        {V::loading(), {}, "loading"},
        {V::data(1), {}, "data:1"},
        {fallo, {}, "error:x"},
        {V::loading().copyWithPrevious(V::data(1)), {}, "data:1"},
        {V::loading().copyWithPrevious(V::data(1), false), {}, "loading"},
        {V::loading().copyWithPrevious(V::data(1), false), {.skipLoadingOnReload = true}, "data:1"},
        {V::loading().copyWithPrevious(V::data(1)), {.skipLoadingOnRefresh = false}, "loading"},
        {V::loading().copyWithPrevious(fallo), {}, "error:x"},
        {fallo.copyWithPrevious(V::data(1)), {}, "error:x"},
        {fallo.copyWithPrevious(V::data(1)), {.skipError = true}, "data:1"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(rama(caso.valor, caso.opciones), caso.esperado) << caso.esperado.toStdString();
}

TEST(AsyncValueStates, WhenDataMapsTheValueAndKeepsTheState) {
    // The function runs on the kept value, 2 * 10 = 20, even while loading, and may change the
    // type, here from int to QString. An error passes through without calling it.
    const auto v = V::loading().copyWithPrevious(V::data(2)).whenData([](int x) { return QString::number(x * 10); });
    EXPECT_TRUE(v.isRefreshing());
    EXPECT_EQ(v.value(), "20");
    EXPECT_EQ(V::error(std::runtime_error("e")).whenData([](int x) { return x; }).errorText(), "e");
}

// Holds a reference to the gate across the wait, so the gate has to outlive the task.
QCoro::Task<int> dentroDe(Gate<int>& gate) { co_return co_await gate.wait(); }

TEST(AsyncValueStates, GuardCapturesTheOutcome) {
    Gate<int> gate;
    // QCoro tasks start running when they are called, so both are already waiting at the gate, in
    // slots 0 and 1, before either is answered.
    auto bien = V::guard(dentroDe(gate));
    auto mal = V::guard(dentroDe(gate));
    gate.open(0, 4);
    gate.fail(1, "rechazado");
    EXPECT_EQ(esperar(std::move(bien)).value(), 4);
    EXPECT_EQ(esperar(std::move(mal)).errorText(), "rechazado");
    // This lambda has no co_return, so it is not a coroutine and throws before there is a task to
    // await. guard has to catch that as well as a failure inside a task.
    const auto sincronico = esperar(V::guard([]() -> QCoro::Task<int> { throw std::runtime_error("antes"); }));
    EXPECT_EQ(sincronico.errorText(), "antes");
    EXPECT_EQ(esperar(V::guard([] { return 8; })).value(), 8);
}

class Contador : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};

class AsyncProvider : public ::testing::Test {
protected:
    // The order of the members matters. They are destroyed from the last to the first, so the
    // subscription and the container go before the providers and the gate that the evaluation
    // uses.
    Gate<int> gate;
    const NotifierProvider<Contador> filtro;
    const FutureProvider<int> p{[this](Ref& ref) {
        // The value of `filtro` is not used. The watch is there so that changing it evaluates `p`
        // again, which takes the next slot of the gate.
        ref.watch(filtro);
        return gate.wait();
    }};
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
    // Listening starts the first evaluation, so slot 0 is already waiting when a test body begins.
    ProviderSubscription sub = c.listen(p, [](const V&) {});
};

TEST_F(AsyncProvider, KeepsThePreviousValueWhileRefreshingAndAfterAnError) {
    gate.open(0, 1);
    c.invalidate(p);
    // invalidate() alone does not bring the new evaluation; it has started once the events have
    // run. Then slot 1 exists and can be failed.
    procesarEventos();
    EXPECT_TRUE(c.read(p).isRefreshing());
    EXPECT_EQ(c.read(p).value(), 1);
    gate.fail(1, "caído");
    // No events are processed between answering the gate and this read, so the outcome reaches the
    // provider within fail() itself.
    EXPECT_TRUE(c.read(p).hasError());
    EXPECT_EQ(c.read(p).value(), 1);
    c.invalidate(p);
    procesarEventos();
    EXPECT_TRUE(c.read(p).isRefreshing());
    EXPECT_EQ(rama(c.read(p)), "error:caído");
    gate.open(2, 2);
    EXPECT_EQ(c.read(p), V::data(2));
}

TEST_F(AsyncProvider, ADependencyChangeReloads) {
    gate.open(0, 1);
    c.read(filtro.notifier()).set(5);
    procesarEventos();
    const auto& v = c.read(p);
    EXPECT_TRUE(v.isReloading());
    EXPECT_EQ(v.value(), 1);
    // The old value is there, yet the loading branch is shown: the 1 belongs to the old
    // dependency.
    EXPECT_EQ(rama(v), "loading");
    // Answers the second evaluation, so that it does not stay suspended when the fixture is torn
    // down.
    gate.open(1, 2);
}

}  // namespace
