// Only the newest evaluation of a provider lands; older results, failures and Refs are dropped.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

using testing_support::procesarEventos;

class Texto : public Notifier<QString> {
public:
    QString build(Ref&) override { return {}; }
    void set(QString v) { setState(std::move(v)); }
};

// Loading is tested first, so a provider that is evaluating again reads "loading" even if it still
// carries an earlier value or error.
QString describir(const AsyncValue<QString>& v) {
    if (v.isLoading()) return QStringLiteral("loading");
    if (v.hasError()) return QStringLiteral("error:") + v.errorText();
    return QStringLiteral("data:") + v.value();
}

// Member order matters: the container is built after the providers and destroyed before them, and
// the subscription comes last. Subscribing starts the first evaluation, so gate slot 0 is taken
// before a test body runs.
class StaleResult : public ::testing::Test {
protected:
    Gate<QString> gate;
    const NotifierProvider<Texto> busqueda;
    const FutureProvider<QString> resultados{[this](Ref& ref) -> QCoro::Task<QString> {
        // Read before the suspension, so each evaluation keeps the text it began with and a late
        // answer stays paired with its own search.
        const QString texto = ref.watch(busqueda);
        const QString respuesta = co_await gate.wait();
        co_return texto + QStringLiteral("=") + respuesta;
    }};
    ProviderContainer c{
        ProviderContainerOptions{.retries = true, .retryDelay = [](auto) { return std::chrono::milliseconds(1); }}};
    QStringList vistos;
    ProviderSubscription sub = c.listen(resultados, [this](const AsyncValue<QString>& v) { vistos << describir(v); });

    // The new text marks the listened provider as outdated; the event turn evaluates it again,
    // which takes the next gate slot.
    void buscar(const QString& texto) {
        c.read(busqueda.notifier()).set(texto);
        procesarEventos();
    }
};

TEST_F(StaleResult, ANewerSearchWinsOverAnOlderAnswerThatArrivesLater) {
    buscar("a");
    buscar("ab");
    // Slot 0 is the evaluation from the subscription, 1 is "a" and 2 is "ab".
    ASSERT_EQ(gate.size(), 3u);
    gate.open(2, "2 filas");
    gate.open(1, "5 filas");  // the answer for "a", too late
    gate.open(0, "9 filas");
    EXPECT_EQ(describir(c.read(resultados)), "data:ab=2 filas");
    // One "loading" for each new search and a single answer; opening slots 1 and 0 afterwards adds
    // no entry.
    EXPECT_EQ(vistos, (QStringList{"loading", "loading", "data:ab=2 filas"}));
}

TEST_F(StaleResult, AnOlderFailureIsNeitherShownNorRetried) {
    buscar("a");
    gate.fail(0, "caído");
    // With a retry wait of 1 ms, a retry would have taken a third slot by now.
    procesarEventos(20);
    EXPECT_EQ(gate.size(), 2u);  // no retry of the superseded evaluation
    gate.open(1, "ok");
    EXPECT_EQ(describir(c.read(resultados)), "data:a=ok");
}

TEST_F(StaleResult, AResultArrivingAfterInvalidateIsDropped) {
    c.invalidate(resultados);
    // Opened before the event turn, so the old answer lands between the invalidation and the new
    // evaluation.
    gate.open(0, "viejo");
    procesarEventos();
    ASSERT_EQ(gate.size(), 2u);
    gate.open(1, "nuevo");
    EXPECT_EQ(describir(c.read(resultados)), "data:=nuevo");
}

TEST(StaleRef, ASupersededEvaluationCannotUseItsRef) {
    Gate<int> gate;
    int lecturas = 0;
    bool rechazado = false;
    const auto otro = Provider<int>([](Ref&) { return 1; });
    const auto p = FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
        const int v = co_await gate.wait();
        // The catch turns the refusal into a flag. Uncaught, it would end up in a task whose
        // result is dropped, and the test could not see it.
        try {
            lecturas += ref.read(otro);
        } catch (const ProviderDisposedError&) {
            rechazado = true;
        }
        co_return v;
    });
    ProviderContainer c;
    c.read(p);
    EXPECT_FALSE(c.read(p).hasValue());
    c.invalidate(p);
    // Nobody listens here, so this read is what starts the second evaluation and takes slot 1. It
    // has to come before slot 0 is opened, or the first Ref would still be current.
    c.read(p);
    gate.open(0, 1);
    EXPECT_TRUE(rechazado);
    gate.open(1, 2);
    // The other provider gives 1, so the sum counts reads: the second evaluation's succeeded, the
    // first one's added nothing.
    EXPECT_EQ(lecturas, 1);
    EXPECT_EQ(c.read(p).value(), 2);
}

}  // namespace
