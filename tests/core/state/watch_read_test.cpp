// watch records a dependency and rebuilds; read does not; plain objects and their failures.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using testing_support::procesarEventos;

class Contador : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};

// Neither copyable nor movable, used through a non-const method, like a repository.
class Servicio {
public:
    // Counts the living objects, together with the destructor, so a test can tell when a replaced
    // one is really gone.
    explicit Servicio(int base) : m_base(base) { ++vivos; }
    Servicio(const Servicio&) = delete;
    Servicio& operator=(const Servicio&) = delete;
    ~Servicio() { --vivos; }
    // The result includes the number of calls made on this object, so it also reveals whether two
    // reads reached the same one.
    int siguiente() { return m_base + ++m_llamadas; }
    static inline int vivos = 0;

private:
    int m_base;
    int m_llamadas = 0;
};

TEST(WatchRead, PlainProviderIsBuiltOnceAndReadGivesItsObject) {
    int builds = 0;
    const auto servicio = Provider<Servicio>([&](Ref&) {
        ++builds;
        // Works without a copy or move constructor because a returned temporary is built directly
        // in its destination.
        return Servicio(10);
    });
    // A factory may also hand over a unique_ptr; readers still get a reference to the object.
    const auto viaPuntero = Provider<Servicio>([](Ref&) { return std::make_unique<Servicio>(20); });
    ProviderContainer c;
    EXPECT_EQ(c.read(servicio).siguiente(), 11);
    // 12 is possible only if this is the object that answered 11; a new one would say 11 again.
    EXPECT_EQ(c.read(servicio).siguiente(), 12);
    EXPECT_EQ(c.read(viaPuntero).siguiente(), 21);
    EXPECT_EQ(builds, 1);
}

TEST(WatchRead, ReadingBeforeTheNextTurnRebuildsAtOnce) {
    const auto contador = NotifierProvider<Contador>();
    int builds = 0;
    const auto doble = Provider<int>([&](Ref& ref) {
        ++builds;
        return ref.watch(contador) * 2;
    });
    ProviderContainer c;
    EXPECT_EQ(c.read(doble), 0);
    c.read(contador.notifier()).set(3);
    // No event turn has run, yet the read gives 3 * 2 = 6: an outdated provider is brought up to
    // date by whoever reads it.
    EXPECT_EQ(c.read(doble), 6);
    EXPECT_EQ(c.read(doble), 6);
    // One build for the first read and one after the change; the repeated read of 6 used the
    // stored value.
    EXPECT_EQ(builds, 2);
}

TEST(WatchRead, ListenedDependentRebuildsOnTheNextTurnOncePerTurn) {
    const auto contador = NotifierProvider<Contador>();
    int builds = 0;
    const auto doble = Provider<int>([&](Ref& ref) {
        ++builds;
        return ref.watch(contador) * 2;
    });
    ProviderContainer c;
    std::vector<int> vistos;
    auto sub = c.listen(doble, [&](const int& v) { vistos.push_back(v); });
    c.read(contador.notifier()).set(2);
    // A listener does not force an immediate rebuild: the change waits for the event turn.
    EXPECT_TRUE(vistos.empty());
    procesarEventos();
    EXPECT_EQ(vistos, std::vector<int>{4});
    c.read(contador.notifier()).set(5);
    c.read(contador.notifier()).set(6);
    procesarEventos();
    // Two changes before one turn give one rebuild with the last value, 6 * 2 = 12; the 10 that 5
    // would have given is not seen.
    EXPECT_EQ(vistos, (std::vector<int>{4, 12}));
    // One build on subscribing and one for each of the two turns.
    EXPECT_EQ(builds, 3);
}

TEST(WatchRead, AChainOfDependentsSettlesInOneTurn) {
    const auto contador = NotifierProvider<Contador>();
    const auto mas1 = Provider<int>([&](Ref& ref) { return ref.watch(contador) + 1; });
    const auto por10 = Provider<int>([&](Ref& ref) { return ref.watch(mas1) * 10; });
    ProviderContainer c;
    std::vector<int> vistos;
    auto sub = c.listen(por10, [&](const int& v) { vistos.push_back(v); });
    c.read(contador.notifier()).set(4);
    procesarEventos();
    // One turn carries the change through both levels, (4 + 1) * 10 = 50, and the listener is told
    // once.
    EXPECT_EQ(vistos, std::vector<int>{50});
}

TEST(WatchRead, ReadRecordsNoDependency) {
    const auto contador = NotifierProvider<Contador>();
    int builds = 0;
    const auto foto = Provider<int>([&](Ref& ref) {
        ++builds;
        // Takes the current value without subscribing the evaluation to it; with watch, the later
        // change would cause a second build.
        return ref.read(contador);
    });
    ProviderContainer c;
    auto sub = c.listen(foto, [](const int&) {});
    c.read(contador.notifier()).set(9);
    procesarEventos();
    // Still the value from the first build, although the counter now holds 9.
    EXPECT_EQ(c.read(foto), 0);
    EXPECT_EQ(builds, 1);
}

TEST(WatchRead, AFailingBuildReachesTheReaderAndIsNotCached) {
    bool falla = true;
    int builds = 0;
    const auto config = Provider<int>([&](Ref&) {
        ++builds;
        if (falla) throw std::runtime_error("sin configuración");
        return 7;
    });
    const auto dependiente = Provider<int>([&](Ref& ref) { return ref.watch(config) + 1; });
    ProviderContainer c;
    EXPECT_THROW(c.read(config), std::runtime_error);
    EXPECT_THROW(c.read(config), std::runtime_error);
    // Each read ran the builder again: the exception is not stored as a result.
    EXPECT_EQ(builds, 2);
    // The dependency's exception passes through watch and the dependent's builder to the reader.
    EXPECT_THROW(c.read(dependiente), std::runtime_error);
    falla = false;
    // No invalidation is needed after the failure: the dependent runs again, finds 7 and gives 8.
    EXPECT_EQ(c.read(dependiente), 8);
    EXPECT_EQ(c.read(config), 7);
}

TEST(WatchRead, ACycleIsReported) {
    // A pointer, because the first provider has to refer to one that is created after it. It is
    // set before the first read, which is when the lambda follows it.
    const Provider<int>* segundo = nullptr;
    const auto primero = Provider<int>([&](Ref& ref) { return ref.watch(*segundo) + 1; });
    const auto otro = Provider<int>([&](Ref& ref) { return ref.watch(primero) + 1; });
    segundo = &otro;
    const auto asimismo = Provider<int>([](Ref&) { return 0; });
    ProviderContainer c;
    // The evaluation goes from primero to otro and back to primero, which is still being built.
    EXPECT_THROW(c.read(primero), ProviderCycleError);
    (void)asimismo;
}

TEST(WatchRead, AnObjectReadDuringAnEvaluationOutlivesARebuildOfItsProvider) {
    const auto version = NotifierProvider<Contador>();
    // The base shows which build an object comes from: 0 for version 0, 100 for version 1.
    const auto servicio = Provider<Servicio>([&](Ref& ref) { return Servicio(100 * ref.watch(version)); });
    Gate<int> gate;
    const auto resultado = FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
        // A reference kept across the suspension below, so the object has to live until the
        // evaluation ends, even if its provider is rebuilt meanwhile.
        auto& s = ref.read(servicio);
        co_await gate.wait();
        co_return s.siguiente();
    });
    {
        ProviderContainer c;
        EXPECT_TRUE(c.read(resultado).isLoading());
        // Outdates the service while the evaluation is suspended. That evaluation used read, so it
        // is not restarted itself.
        c.read(version.notifier()).set(1);
        EXPECT_EQ(c.read(servicio).siguiente(), 101);  // a new object
        EXPECT_EQ(Servicio::vivos, 2);                 // the old one is still in use by the evaluation
        gate.open(0, 0);
        // 0 + 1 = 1 comes from the old object. The new one has already answered 101 and would have
        // given 102.
        EXPECT_EQ(c.read(resultado).value(), 1);
        // The end of the evaluation releases the old object, leaving the one the container holds.
        EXPECT_EQ(Servicio::vivos, 1);
    }
    EXPECT_EQ(Servicio::vivos, 0);
}

// The shape every list provider has: a watched filter and a repository read for the call.
struct VentaModel {
    QString id;
};
struct VentasFiltros {
    QString estado;
};
class VentasRepository {
public:
    QCoro::Task<QList<VentaModel>> listar(VentasFiltros filtros) {
        ++llamadas;
        // The id is made from the filter, so a result shows which filter its query was given.
        co_return QList<VentaModel>{{filtros.estado + QStringLiteral("-1")}};
    }
    int llamadas = 0;
};
class VentasFiltrosNotifier : public Notifier<VentasFiltros> {
public:
    VentasFiltros build(Ref&) override { return {QStringLiteral("todas")}; }
    void setEstado(const QString& e) { setState({e}); }
};
inline const auto ventasFiltrosProvider = NotifierProvider<VentasFiltrosNotifier>();
inline const auto ventasRepositoryProvider = Provider<VentasRepository>([](Ref&) { return VentasRepository(); });
inline const auto ventasListProvider =
    FutureProvider<QList<VentaModel>>([](Ref& ref) -> QCoro::Task<QList<VentaModel>> {
        // Watched, so a new filter runs the query again. It is taken as a copy, which stays
        // unchanged for the whole evaluation.
        const auto filtros = ref.watch(ventasFiltrosProvider);
        // The repository is read, not watched: it is needed for this one call, and the result
        // depends on the filter alone.
        co_return co_await ref.read(ventasRepositoryProvider).listar(filtros);
    });

TEST(WatchRead, TheListProviderShape) {
    ProviderContainer c;
    auto sub = c.listen(ventasListProvider, [](const AsyncValue<QList<VentaModel>>&) {});
    // Available without an event turn because listar finishes without suspending.
    EXPECT_EQ(c.read(ventasListProvider).value().at(0).id, "todas-1");
    c.read(ventasFiltrosProvider.notifier()).setEstado(QStringLiteral("pagadas"));
    procesarEventos();
    EXPECT_EQ(c.read(ventasListProvider).value().at(0).id, "pagadas-1");
    // One query per filter, both counted by the same repository object: the filter change did not
    // rebuild it.
    EXPECT_EQ(c.read(ventasRepositoryProvider).llamadas, 2);
}

}  // namespace
