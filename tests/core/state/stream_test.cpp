// Stream providers: several values over time through a sink, errors with retry, rebuilds.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

// Stands for a source of change signals, like the database's table announcements.
class Emisor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // Negative values make the stream below report an error instead of a value.
    void cambio(int valor);
};

class Contador : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};

// A value kept from before is shown in brackets, so "loading(5)" is a restart that still holds 5
// and plain "loading" has nothing to show.
QString describir(const AsyncValue<int>& v) {
    if (v.isLoading()) return v.hasValue() ? QStringLiteral("loading(%1)").arg(v.value()) : QStringLiteral("loading");
    if (v.hasError())
        return QStringLiteral("error:") + v.errorText() +
               (v.hasValue() ? QStringLiteral("(%1)").arg(v.value()) : QString());
    return QString::number(v.value());
}

// The subscription is the last member: it connects the stream during construction, so signals
// emitted by a test body already find a listener. It is also the first to go, while the emitter
// and counters used by the clean-up still exist.
class StreamTest : public ::testing::Test {
protected:
    Emisor emisor;
    int suscripciones = 0;
    int bajas = 0;
    const NotifierProvider<Contador> factor;
    // Connects to the signal; the base comes from a watched provider.
    const StreamProvider<int> conteo{[this](Ref& ref, StreamSink<int> sink) {
        ++suscripciones;
        // The factor starts at 0, so values pass unchanged (times 1); setting it to 1 doubles
        // them.
        const int multiplo = ref.watch(factor) + 1;
        // Sink and multiplier are captured by copy because the slot runs long after this builder
        // has returned.
        auto conexion = QObject::connect(&emisor, &Emisor::cambio, [sink, multiplo](int v) {
            if (v < 0)
                sink.addError(std::runtime_error("conteo ilegible"));
            else
                sink.add(v * multiplo);
        });
        // The connection has no receiver object that would end it. Without this disconnect, each
        // rebuild would leave one more slot on the emitter.
        ref.onDispose([this, conexion] {
            QObject::disconnect(conexion);
            ++bajas;
        });
    }};
    // Retries are off, so an error stays visible and does not start the stream again.
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
    QStringList vistos;
    ProviderSubscription sub = c.listen(conteo, [this](const AsyncValue<int>& v) { vistos << describir(v); });
};

TEST_F(StreamTest, EveryEmittedValueBecomesTheData) {
    EXPECT_TRUE(c.read(conteo).isLoading());
    emit emisor.cambio(1);
    emit emisor.cambio(2);
    emit emisor.cambio(2);
    // The second 2 is reported as well: equal values in a row are not merged.
    EXPECT_EQ(vistos, (QStringList{"1", "2", "2"}));
}

TEST_F(StreamTest, AnErrorKeepsThePreviousValueAndLaterValuesStillArrive) {
    emit emisor.cambio(3);
    emit emisor.cambio(-1);
    emit emisor.cambio(4);
    // The error keeps 3 beside it and leaves the connection open, so 4 still arrives and replaces
    // both.
    EXPECT_EQ(vistos, (QStringList{"3", "error:conteo ilegible(3)", "4"}));
}

TEST_F(StreamTest, ADependencyChangeRestartsTheStreamAndSilencesTheOldSink) {
    emit emisor.cambio(5);
    c.read(factor.notifier()).set(1);
    procesarEventos();
    EXPECT_EQ(suscripciones, 2);
    EXPECT_EQ(bajas, 1);
    emit emisor.cambio(5);
    // The second 5 arrives once, as 5 * 2 = 10. A surviving old connection would have added
    // another entry, with the old multiplier.
    EXPECT_EQ(vistos, (QStringList{"5", "loading(5)", "10"}));
}

TEST_F(StreamTest, TheFutureIsTheFirstValue) {
    // Taken while nothing has been emitted, so the task is still pending and the emission below
    // completes it.
    auto primero = c.read(conteo.future());
    emit emisor.cambio(7);
    EXPECT_EQ(esperar(std::move(primero)), 7);
}

TEST(Stream, ACoroutineStreamAndItsRetry) {
    Gate<int> gate;
    int intentos = 0;
    std::optional<StreamSink<int>> viejo;
    const auto p = StreamProvider<int>([&](Ref&, StreamSink<int> sink) -> QCoro::Task<void> {
        ++intentos;
        // Keeps a copy of the first evaluation's sink, to be used after that evaluation has
        // failed.
        if (!viejo) viejo = sink;
        // Each wait takes its gate slot when it is reached: the first evaluation uses slots 0 and
        // 1, its retry 2 and 3.
        sink.add(co_await gate.wait());
        sink.add(co_await gate.wait());
    });
    ProviderContainer c({.retries = true, .retryDelay = [](auto) { return 1ms; }});
    auto sub = c.listen(p, [](const AsyncValue<int>&) {});
    gate.open(0, 1);
    EXPECT_EQ(c.read(p).value(), 1);
    // The failure is thrown out of the second co_await and ends the coroutine, which counts as a
    // failed evaluation and earns a retry.
    gate.fail(1, "cortado");
    EXPECT_EQ(c.read(p).errorText(), "cortado");
    ASSERT_TRUE(esperarHasta([&] { return intentos == 2; }));
    EXPECT_FALSE(viejo->active());
    viejo->add(99);  // from the failed evaluation: ignored
    gate.open(2, 2);
    EXPECT_EQ(c.read(p).value(), 2);
    // The new value clears the error left by the failed evaluation.
    EXPECT_FALSE(c.read(p).hasError());
    gate.open(3, 3);
    EXPECT_EQ(c.read(p).value(), 3);
}

TEST(Stream, AFamilyOfStreams) {
    const auto eco = StreamProviderFamily<int, int>([](Ref&, const int& n, StreamSink<int> sink) { sink.add(n * 3); });
    ProviderContainer c;
    // The sink is fed inside the builder, so the value is there on the first read. Each argument
    // has its own state: 2 gives 6 and 5 gives 15.
    EXPECT_EQ(c.read(eco(2)).value(), 6);
    EXPECT_EQ(c.read(eco(5)).value(), 15);
}

}  // namespace

#include "stream_test.moc"
