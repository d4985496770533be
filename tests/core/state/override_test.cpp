// Overrides: a test swaps any provider, family member or whole family for a value or a computation.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <stdexcept>

namespace {

using testing_support::procesarEventos;

// Passes overrides to a container's constructor and then reads the providers in the usual way. The
// overrides belong to that container alone: each block builds its own, and the provider objects
// they share stay unchanged. Several originals set a flag or throw when they run, which shows that
// an override replaces the computation instead of hiding its result.
class Repositorio {
public:
    virtual ~Repositorio() = default;
    // Virtual because the replacement is used through Repositorio; without dynamic dispatch the
    // override would still answer "real".
    virtual QString nombre() { return QStringLiteral("real"); }
};
class RepositorioFalso : public Repositorio {
public:
    QString nombre() override { return QStringLiteral("falso"); }
};

TEST(Override, APlainProviderByValueByObjectOrByComputation) {
    bool originalCorrio = false;
    const auto repo = Provider<Repositorio>([&](Ref&) {
        originalCorrio = true;
        return std::make_shared<Repositorio>();
    });
    const auto numero = Provider<int>([](Ref&) { return 1; });
    // Not overridden itself: it picks up the replacements through its watches, which gives "falso"
    // + "7" in the first block and "real" + "1" with no overrides.
    const auto derivado =
        Provider<QString>([&](Ref& ref) { return ref.watch(repo).nombre() + QString::number(ref.watch(numero)); });
    {
        ProviderContainer c(
            {repo.overrideWithValue(std::make_shared<RepositorioFalso>()), numero.overrideWithValue(7)});
        EXPECT_EQ(c.read(derivado), "falso7");
    }
    {
        ProviderContainer c({numero.overrideWith([](Ref&) { return 40 + 2; })});
        EXPECT_EQ(c.read(numero), 42);
    }
    // Checked before the last container, which has no overrides and does run the original.
    EXPECT_FALSE(originalCorrio);
    ProviderContainer sinOverrides;
    EXPECT_EQ(sinOverrides.read(derivado), "real1");
}

TEST(Override, AFutureByValueLoadingErrorOrComputation) {
    // With no co_ keyword in its body this is an ordinary function, so it throws as soon as it is
    // called rather than through its task.
    const auto lista =
        FutureProvider<int>([](Ref&) -> QCoro::Task<int> { throw std::runtime_error("no debía correr"); });
    {
        ProviderContainer c({lista.overrideWithValue(3)});
        EXPECT_EQ(c.read(lista).value(), 3);  // at once
    }
    {
        // A whole AsyncValue can be given instead of a plain value, which pins the provider to a
        // loading or an error state without any task.
        ProviderContainer c({lista.overrideWithValue(AsyncValue<int>::loading())});
        EXPECT_TRUE(c.read(lista).isLoading());
    }
    {
        ProviderContainer c({lista.overrideWithValue(AsyncValue<int>::error(std::runtime_error("Error 500")))});
        EXPECT_EQ(c.read(lista).errorText(), "Error 500");
    }
    {
        // Declared before the container so that it outlives the evaluation waiting on it.
        Gate<int> gate;
        ProviderContainer c({lista.overrideWith([&](Ref&) { return gate.wait(); })});
        EXPECT_TRUE(c.read(lista).isLoading());
        gate.open(0, 8);
        EXPECT_EQ(c.read(lista).value(), 8);
    }
}

TEST(Override, FamilyMembersAndWholeFamilies) {
    const auto detalle = FutureProviderFamily<QString, QString>(
        [](Ref&, const QString& id) -> QCoro::Task<QString> { co_return QStringLiteral("real ") + id; });
    {
        // The more specific override wins: member 7 is fixed, while 8 goes through the replaced
        // family function.
        ProviderContainer c({detalle.overrideWith([](Ref&, const QString& id) -> QCoro::Task<QString> {
                                 co_return QStringLiteral("falso ") + id;
                             }),
                             detalle(QStringLiteral("7")).overrideWithValue(QStringLiteral("fijo"))});
        EXPECT_EQ(c.read(detalle(QStringLiteral("7"))).value(), "fijo");
        EXPECT_EQ(c.read(detalle(QStringLiteral("8"))).value(), "falso 8");
    }
    {
        // Overriding one member leaves its siblings with the original computation.
        ProviderContainer c({detalle(QStringLiteral("7")).overrideWithValue(QStringLiteral("fijo"))});
        EXPECT_EQ(c.read(detalle(QStringLiteral("8"))).value(), "real 8");
    }
}

class Filtro : public Notifier<QString> {
public:
    QString build(Ref&) override { return QStringLiteral("todos"); }
    void set(QString v) { setState(std::move(v)); }
};
// Replaces only the first state; set() is inherited, so code that uses the notifier works as
// before.
class FiltroFalso : public Filtro {
public:
    QString build(Ref&) override { return QStringLiteral("falso"); }
};

TEST(Override, NotifiersBySubclassOrByFirstState) {
    const auto filtro = NotifierProvider<Filtro>();
    {
        // A notifier is replaced through a factory, which hands over a new object of the subclass
        // instead of a state.
        ProviderContainer c({filtro.overrideWith([] { return std::make_unique<FiltroFalso>(); })});
        EXPECT_EQ(c.read(filtro), "falso");
        c.read(filtro.notifier()).set(QStringLiteral("pagadas"));
        EXPECT_EQ(c.read(filtro), "pagadas");
    }
    {
        // The value stands in for the result of build only. The notifier is still a Filtro, and
        // its methods can change the state afterwards.
        ProviderContainer c({filtro.overrideWithValue(QStringLiteral("anuladas"))});
        EXPECT_EQ(c.read(filtro), "anuladas");
        c.read(filtro.notifier()).set(QStringLiteral("pagadas"));
        EXPECT_EQ(c.read(filtro), "pagadas");
    }
}

class Sesion : public AsyncNotifier<QString> {
public:
    // Throws if it ever runs, so the test below passes only when the given first state takes the
    // place of the build.
    QCoro::Task<QString> build(Ref&) override { throw std::runtime_error("no debía correr"); }
};

TEST(Override, AsyncNotifierByFirstState) {
    const auto sesion = AsyncNotifierProvider<Sesion>();
    ProviderContainer c({sesion.overrideWithValue(QStringLiteral("ana"))});
    EXPECT_EQ(c.read(sesion).value(), "ana");
    c.read(sesion.notifier()).setLoading();
    EXPECT_TRUE(c.read(sesion).isLoading());
}

TEST(Override, TheOverriddenProviderKeepsItsDeclaredBehaviour) {
    // The override names only a value. Automatic disposal comes from this declaration and must
    // still apply.
    const auto efimero = Provider<int>([](Ref&) { return 1; }).autoDispose();
    ProviderContainer c({efimero.overrideWithValue(5)});
    auto sub = c.listen(efimero, [](const int&) {});
    EXPECT_EQ(c.read(efimero), 5);
    // Closing the only listener leaves the provider unused; it is gone once events have been
    // processed.
    sub.close();
    procesarEventos();
    EXPECT_FALSE(c.exists(efimero));
}

}  // namespace
