// The container's life: disposal of every provider, the current container, work that outlives it.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <utility>

namespace {

using testing_support::esperar;
using testing_support::procesarEventos;

// Ends containers in different ways and checks what is left: the order of callbacks and
// destructors, the state of old handles, and which container is current. Most checks compare a log
// that the providers write while they are torn down. The log, counters and gates are locals
// declared before the container, because teardown and late coroutines still write to them.
TEST(Container, DisposingRunsEveryOnDisposeDependentsFirst) {
    QStringList log;
    const auto base = Provider<int>([&](Ref& ref) {
        ref.onDispose([&] { log << "base"; });
        return 1;
    });
    const auto encima = Provider<int>([&](Ref& ref) {
        ref.onDispose([&] { log << "encima"; });
        return ref.watch(base) + 1;
    });
    const auto familia = ProviderFamily<int, int>([&](Ref& ref, const int& n) {
        ref.onDispose([&log, n] { log << QStringLiteral("familia%1").arg(n); });
        return n;
    });
    ProviderContainer c;
    // encima starts building first and creates base from inside its own build. Plain reverse order
    // of creation would therefore give base before encima. The expected log has encima first
    // because it watches base.
    c.read(encima);
    c.read(familia(3));
    int oidos = 0;
    // The handle outlives the disposal on purpose: afterwards it must report itself inactive, and
    // its callback must not have run.
    auto sub = c.listen(base, [&](const int&) { ++oidos; });
    c.dispose();
    EXPECT_EQ(log, (QStringList{"familia3", "encima", "base"}));
    EXPECT_THROW(c.read(base), ProviderDisposedError);
    EXPECT_FALSE(sub.active());
    EXPECT_EQ(oidos, 0);
}

// Records its destruction; the repository keeps a plain reference to its client, as services do.
class Registrado {
public:
    Registrado(QStringList& log, QString nombre) : m_log(log), m_nombre(std::move(nombre)) {}
    // A copy would log the name a second time. Deleting it also suppresses the implicit move, so
    // these values are handed over through unique_ptr.
    Registrado(const Registrado&) = delete;
    ~Registrado() { m_log << m_nombre; }

private:
    QStringList& m_log;
    QString m_nombre;
};
class Repositorio : public Registrado {
public:
    Repositorio(QStringList& log, Registrado& cliente) : Registrado(log, "repositorio"), m_cliente(cliente) {}

private:
    [[maybe_unused]] Registrado& m_cliente;
};

TEST(Container, DisposingDestroysTheValuesDependentsFirst) {
    QStringList log;
    const auto cliente = Provider<Registrado>([&](Ref&) { return std::make_unique<Registrado>(log, "cliente"); });
    const auto repositorio =
        Provider<Repositorio>([&](Ref& ref) { return std::make_unique<Repositorio>(log, ref.watch(cliente)); });
    const auto pantalla = Provider<Registrado>([&](Ref& ref) {
        // The result is not used; the watch only records the dependency that fixes the order of
        // destruction.
        ref.watch(repositorio);
        return std::make_unique<Registrado>(log, "pantalla");
    });
    ProviderContainer c;
    c.read(pantalla);  // created first, then what it needs
    c.dispose();
    EXPECT_EQ(log, (QStringList{"pantalla", "repositorio", "cliente"}));
}

TEST(Container, ScopedContainerIsTheCurrentOneForItsLifetime) {
    // A container left current by an earlier test would make the checks below meaningless, so stop
    // here.
    ASSERT_EQ(ProviderContainer::currentOrNull(), nullptr);
    EXPECT_THROW(ProviderContainer::current(), std::logic_error);
    {
        ScopedContainer externo;
        EXPECT_EQ(&ProviderContainer::current(), &externo.container());
        {
            // Scopes nest: when interno ends, externo becomes current again, not null.
            ScopedContainer interno({.retries = false});
            EXPECT_EQ(&ProviderContainer::current(), &*interno);
            EXPECT_FALSE(ProviderContainer::current().options().retries);
        }
        EXPECT_EQ(&ProviderContainer::current(), &externo.container());
    }
    EXPECT_EQ(ProviderContainer::currentOrNull(), nullptr);
    {
        ProviderContainer propio;
        ProviderContainer::setCurrent(&propio);
    }
    EXPECT_EQ(ProviderContainer::currentOrNull(), nullptr);  // a destroyed container is not left current
}

TEST(Container, WorkFinishingAfterTheContainerIsGoneIsDropped) {
    Gate<int> gate;
    bool rechazado = false;
    const auto otro = Provider<int>([](Ref&) { return 1; });
    const auto p = FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
        const int v = co_await gate.wait();
        // The Ref outlives its container here, and reading through it throws. Catching that inside
        // the coroutine lets it run on to co_return, whose value reaches nobody.
        try {
            ref.read(otro);
        } catch (const ProviderDisposedError&) {
            rechazado = true;
        }
        co_return v;
    });
    {
        ProviderContainer c;
        c.read(p);
    }
    // Opening wait 0 resumes the coroutine inside this call, so the flag can be checked without
    // running the event loop.
    gate.open(0, 1);
    EXPECT_TRUE(rechazado);
}

}  // namespace
