// What an evaluation or a notifier's method reads stays alive until its coroutine ends: also when the
// evaluation is superseded, its provider disposed or the object it read rebuilt meanwhile.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using testing_support::esperar;
using testing_support::procesarEventos;

// Outside the services: a destroyed service must not take the record with it.
QStringList& registro() {
    static QStringList r;
    return r;
}

// A call that waits on a gate and reads a member of the service after it resumes.
class Servicio {
public:
    Servicio(int id, Gate<int>& gate) : m_id(id), m_gate(gate) {}
    Servicio(const Servicio&) = delete;
    ~Servicio() { registro() << QStringLiteral("fin servicio %1").arg(m_id); }

    QCoro::Task<int> consultar() {
        const int id = m_id;
        const int v = co_await m_gate.wait();
        registro() << QStringLiteral("fin consulta %1").arg(id);
        co_return v + m_sumando;
    }

private:
    int m_id;
    int m_sumando = 100;
    Gate<int>& m_gate;
};

inline const Provider<Servicio>* gServicio = nullptr;

class Consultas : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build(Ref&) override { co_return 0; }
    QCoro::Task<int> consultar() {
        auto self = keepAlive();
        auto tarea = ref().read(*gServicio).consultar();
        const int v = co_await std::move(tarea);
        if (mounted()) setData(v);
        co_return v;
    }
};

// Whether a comes before b in the record (both present).
bool antes(const QString& a, const QString& b) {
    const auto& r = registro();
    return r.contains(a) && r.contains(b) && r.indexOf(a) < r.indexOf(b);
}

class LoLeido : public ::testing::Test {
protected:
    LoLeido() {
        registro().clear();
        gServicio = &servicio;
    }

    Gate<int> gate;
    int construidos = 0;
    const Provider<Servicio> servicio{[this](Ref&) { return std::make_unique<Servicio>(++construidos, gate); }};
    const FutureProvider<int> consultaVigilada{[this](Ref& ref) -> QCoro::Task<int> {
        auto tarea = ref.watch(servicio).consultar();
        co_return co_await std::move(tarea);
    }};
    const AsyncNotifierProvider<Consultas> consultas;
    std::unique_ptr<ProviderContainer> c =
        std::make_unique<ProviderContainer>(ProviderContainerOptions{.retries = false});
};

TEST_F(LoLeido, ASupersededEvaluationKeepsTheServiceItWatchedUntilItsCallEnds) {
    auto sub = c->listen(consultaVigilada, [](const AsyncValue<int>&) {});
    c->invalidate(servicio);
    procesarEventos();  // the service is rebuilt; the evaluation that used the first one is superseded
    ASSERT_EQ(gate.size(), 2u);
    EXPECT_EQ(registro(), QStringList{});
    gate.open(0, 1);  // the first call resumes inside the first service
    EXPECT_EQ(registro(), (QStringList{"fin consulta 1", "fin servicio 1"}));
    gate.open(1, 2);
    EXPECT_EQ(c->read(consultaVigilada).value(), 102);
}

TEST_F(LoLeido, AnEvaluationEndedByTheContainersDisposalKeepsItsServiceUntilItsCallEnds) {
    c->read(consultaVigilada);
    c.reset();
    EXPECT_EQ(registro(), QStringList{});
    gate.open(0, 1);
    EXPECT_EQ(registro(), (QStringList{"fin consulta 1", "fin servicio 1"}));
}

TEST_F(LoLeido, AnEvaluationThatReadsARebuiltServiceAgainKeepsTheFirstOneToo) {
    const FutureProvider<int> dosLecturas{[this](Ref& ref) -> QCoro::Task<int> {
        auto primera = ref.read(servicio).consultar();
        ref.invalidate(servicio);
        auto segunda = ref.read(servicio).consultar();  // rebuilt here: the second service
        const int a = co_await std::move(primera);
        const int b = co_await std::move(segunda);
        co_return a + b;
    }};
    c->read(dosLecturas);
    ASSERT_EQ(gate.size(), 2u);
    gate.open(0, 1);
    gate.open(1, 2);
    EXPECT_TRUE(antes("fin consulta 1", "fin servicio 1"));
    EXPECT_EQ(c->read(dosLecturas).value(), 203);
}

TEST_F(LoLeido, ANotifierMethodKeepsWhatItReadWhenItsProviderIsDisposed) {
    auto& n = c->read(consultas.notifier());
    auto tarea = n.consultar();
    c.reset();
    EXPECT_EQ(registro(), QStringList{});
    gate.open(0, 1);
    EXPECT_EQ(esperar(std::move(tarea)), 101);
    EXPECT_EQ(registro(), (QStringList{"fin consulta 1", "fin servicio 1"}));
}

TEST_F(LoLeido, ANotifierMethodKeepsTheOldServiceWhenAnotherMethodReadsTheRebuiltOne) {
    auto& n = c->read(consultas.notifier());
    auto primera = n.consultar();
    c->invalidate(servicio);
    auto segunda = n.consultar();  // reads the service again: rebuilt now
    ASSERT_EQ(construidos, 2);
    gate.open(0, 1);
    EXPECT_EQ(esperar(std::move(primera)), 101);
    EXPECT_TRUE(registro().contains("fin consulta 1"));
    gate.open(1, 2);
    EXPECT_EQ(esperar(std::move(segunda)), 102);
    EXPECT_TRUE(antes("fin consulta 1", "fin servicio 1"));
    c.reset();  // nothing is kept past the notifier and the calls
    EXPECT_TRUE(registro().contains("fin servicio 2"));
}

}  // namespace
