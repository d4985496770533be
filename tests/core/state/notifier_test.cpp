// Notifiers and async notifiers: state set by methods, the notifier object, rebuilds and lifetimes.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

// Drives notifiers through their own methods and checks the state, the listeners and the identity
// of the notifier object. The container creates the notifiers, so some get their inputs from the
// namespace pointers gBase, gFuente and gOtro, which a test sets before anything dereferences
// them. In the asynchronous tests a Gate numbers its waits in the order they start, and open or
// fail settles one by number. The order of builds and login calls therefore decides which index
// belongs to which.
class Multiplicador : public Notifier<int> {
public:
    int build(Ref&) override { return 2; }
    void set(int v) { setState(v); }
};
// Not owned. Total::build dereferences it without a check, so it must point to a live provider
// before a Total is built.
inline const Provider<int>* gBase = nullptr;

class Carrito : public Notifier<QStringList> {
public:
    QStringList build(Ref& ref) override {
        ++builds;
        // Capturing this is sound because the same object serves later rebuilds. The callback
        // belongs to one evaluation, so build registers it anew each time.
        ref.onDispose([this] { ++limpiezas; });
        return {};
    }
    void agregar(const QString& item) {
        // The lambda receives the list by value and returns the changed one, which becomes the new
        // state and is reported to listeners.
        update([&](QStringList l) {
            l << item;
            return l;
        });
    }
    void vaciar() { setState({}); }
    int builds = 0;
    int limpiezas = 0;
};

TEST(NotifierTest, MethodsSetStateAndEveryListenerHearsItAtOnce) {
    const auto carrito = NotifierProvider<Carrito>();
    ProviderContainer c;
    QList<QStringList> vistos;
    auto sub = c.listen(carrito, [&](const QStringList& v) { vistos << v; });
    auto& n = c.read(carrito.notifier());
    n.agregar("yerba");
    n.agregar("café");
    n.vaciar();
    // Emptying an empty list still notifies, hence the two empty lists at the end of vistos.
    n.vaciar();
    EXPECT_EQ(vistos, (QList<QStringList>{{"yerba"}, {"yerba", "café"}, {}, {}}));
    EXPECT_EQ(&c.read(carrito.notifier()), &n);
    EXPECT_EQ(n.state(), QStringList{});
}

TEST(NotifierTest, TheSameObjectSurvivesARebuild) {
    const auto carrito = NotifierProvider<Carrito>();
    ProviderContainer c;
    auto& n = c.read(carrito.notifier());
    n.agregar("yerba");
    // The rebuild runs build again on the same object. The state returns to the empty list, while
    // members such as builds keep counting.
    c.invalidate(carrito);
    EXPECT_EQ(c.read(carrito), QStringList{});
    EXPECT_EQ(&c.read(carrito.notifier()), &n);
    EXPECT_EQ(n.builds, 2);
    EXPECT_EQ(n.limpiezas, 1);
}

TEST(NotifierTest, ANotifierThatWatchesIsRebuiltWhenItsDependencyChanges) {
    class Total : public Notifier<int> {
    public:
        int build(Ref& ref) override { return ref.watch(*gBase) * 10; }
        void sumar(int n) { setState(state() + n); }
    };
    const auto base = Provider<int>([](Ref&) { return 1; });
    gBase = &base;
    const auto total = NotifierProvider<Total>();
    ProviderContainer c;
    // The first build gives 1 * 10, and sumar adds 5 to make 15. That sum lives only in the state.
    c.read(total.notifier()).sumar(5);
    EXPECT_EQ(c.read(total), 15);
    // base yields 1 again, yet total is still rebuilt: it goes back to 1 * 10 and the added 5 is
    // lost.
    c.invalidate(base);
    EXPECT_EQ(c.read(total), 10);
}

class Etiqueta : public Notifier<QString> {
public:
    // The argument arrives by reference and is copied, so the notifier does not depend on how long
    // the caller's key lives.
    explicit Etiqueta(const int& id) : m_id(id) {}
    QString build(Ref&) override { return QStringLiteral("item %1").arg(m_id); }
    void renombrar(const QString& n) { setState(n); }

private:
    int m_id;
};

TEST(NotifierTest, AFamilyBuildsOneNotifierPerArgument) {
    const auto etiqueta = NotifierProviderFamily<Etiqueta, int>();
    ProviderContainer c;
    c.read(etiqueta(1).notifier()).renombrar("uno");
    EXPECT_EQ(c.read(etiqueta(1)), "uno");
    EXPECT_EQ(c.read(etiqueta(2)), "item 2");
}

TEST(NotifierTest, AFailingBuildReachesTheReader) {
    class Roto : public Notifier<int> {
    public:
        int build(Ref&) override { throw std::runtime_error("roto"); }
    };
    const auto roto = NotifierProvider<Roto>();
    ProviderContainer c;
    EXPECT_THROW(c.read(roto), std::runtime_error);
    // Even asking for the notifier object runs the build, so its exception comes out here too.
    EXPECT_THROW(c.read(roto.notifier()), std::runtime_error);
}

// ---- Async notifiers ----

struct Fuente {
    Gate<QString> gate;
};
inline Fuente* gFuente = nullptr;
inline const Provider<int>* gOtro = nullptr;

class Sesion : public AsyncNotifier<QString> {
public:
    QCoro::Task<QString> build(Ref&) override { co_return co_await gFuente->gate.wait(); }

    // usuario is taken by value because the coroutine uses it after suspending, when a caller's
    // temporary would be gone.
    QCoro::Task<void> login(QString usuario) {
        // Keeps this notifier alive across the wait below. Without it, disposing the provider
        // meanwhile could destroy the object before mounted() is called.
        auto self = keepAlive();
        setLoading();
        // guard turns a failure into an AsyncValue holding the error, so the coroutine goes on to
        // the checks below instead of throwing.
        auto resultado = co_await AsyncValue<QString>::guard(gFuente->gate.wait());
        // The provider may have been disposed during the wait, so this check has to come before
        // setting any state.
        if (!mounted()) {
            ++terminadasSinProveedor;
            co_return;
        }
        // On success the gate's own value is discarded and the user name published; on failure the
        // error is passed on as it is.
        setState(resultado.hasValue() ? AsyncValue<QString>::data(usuario) : resultado);
    }
    int otro() { return ref().read(*gOtro); }
    // Static so that the count can still be read once the notifier is gone.
    static inline int terminadasSinProveedor = 0;
};

class AsyncNotifierTest : public ::testing::Test {
protected:
    AsyncNotifierTest() { gFuente = &fuente; }
    ~AsyncNotifierTest() override { gFuente = nullptr; }
    Fuente fuente;
    const AsyncNotifierProvider<Sesion> sesion;
    // Declared last, so it is destroyed first, while the provider and the gate still exist. The 5
    // ms delay keeps the retry test short.
    std::unique_ptr<ProviderContainer> c = std::make_unique<ProviderContainer>(
        ProviderContainerOptions{.retries = true, .retryDelay = [](auto) { return 5ms; }});
};

TEST_F(AsyncNotifierTest, BuildIsLoadingUntilItsValueArrives) {
    EXPECT_TRUE(c->read(sesion).isLoading());
    fuente.gate.open(0, "ana");
    EXPECT_EQ(c->read(sesion).value(), "ana");
}

TEST_F(AsyncNotifierTest, MethodsSetLoadingThenDataOrError) {
    QStringList vistos;
    auto sub = c->listen(sesion, [&](const AsyncValue<QString>& v) {
        // Loading is tested first because a loading value may still carry an earlier result.
        vistos << (v.isLoading() ? QStringLiteral("loading") : v.hasError() ? v.errorText() : v.value());
    });
    fuente.gate.open(0, "");
    // login runs up to its wait at once and takes wait 1, so the gate can be opened on the next
    // line. It reports "loading" and then "ana"; the word "token" never shows.
    auto primero = c->read(sesion.notifier()).login("ana");
    fuente.gate.open(1, "token");
    auto segundo = c->read(sesion.notifier()).login("beto");
    fuente.gate.fail(2, "Credenciales inválidas");
    EXPECT_EQ(vistos, (QStringList{"", "loading", "ana", "loading", "Credenciales inválidas"}));
}

TEST_F(AsyncNotifierTest, AMethodsStateWinsOverABuildStillPending) {
    auto login = c->read(sesion.notifier()).login("ana");  // build (0) is pending
    fuente.gate.open(1, "token");
    EXPECT_EQ(c->read(sesion).value(), "ana");
    fuente.gate.open(0, "restaurada");  // the first load answers late: dropped
    EXPECT_EQ(c->read(sesion).value(), "ana");
}

TEST_F(AsyncNotifierTest, AFailedBuildIsRetriedUnlessAMethodSetsTheStateFirst) {
    auto sub = c->listen(sesion, [](const AsyncValue<QString>&) {});
    fuente.gate.fail(0, "almacén ilegible");
    // A second wait proves that the retry ran the build again.
    ASSERT_TRUE(esperarHasta([&] { return fuente.gate.size() == 2; }));
    fuente.gate.fail(1, "otra vez");
    // Setting data must cancel the retry that the second failure would bring. If it did not, a
    // third wait would appear while events are processed below.
    c->read(sesion.notifier()).setData("manual");
    procesarEventos(30);
    EXPECT_EQ(fuente.gate.size(), 2u);
    EXPECT_EQ(c->read(sesion).value(), "manual");
}

TEST_F(AsyncNotifierTest, AMethodOutlivingItsProviderEndsQuietly) {
    const auto otro = Provider<int>([](Ref&) { return 4; });
    gOtro = &otro;
    auto& n = c->read(sesion.notifier());
    fuente.gate.open(0, "");
    EXPECT_EQ(n.otro(), 4);
    auto login = n.login("ana");
    // Ends the provider while login is suspended on wait 1. Only the handle held inside the
    // coroutine keeps the notifier in existence now.
    c.reset();
    fuente.gate.open(1, "token");
    EXPECT_EQ(Sesion::terminadasSinProveedor, 1);
}

TEST_F(AsyncNotifierTest, TheFutureOfAnAsyncNotifierAwaitsItsBuild) {
    auto valor = c->read(sesion.future());
    fuente.gate.open(0, "ana");
    EXPECT_EQ(esperar(std::move(valor)), "ana");
}

}  // namespace
