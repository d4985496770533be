/*
 * Checks that a coroutine nobody awaits can be launched so that an exception escaping it becomes a
 * warning, "context: message", and a call to an optional callback with the bare message. Small
 * coroutines that fail or finish before or after suspending are launched while the fixture's
 * message handler gathers the warnings in a list. Where a task suspends, the test has to run the
 * event loop until the effect shows. The last tests take the exception text and the sleep on their
 * own.
 */
#include "core/async/lanzar.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace {

// Collects what qWarning prints while the fixture lives.
QStringList* avisos = nullptr;

// Qt takes a plain function pointer here, which cannot carry the fixture, so the list is reached
// through the global pointer. Messages of other types are swallowed while this handler is
// installed.
void capturar(QtMsgType tipo, const QMessageLogContext&, const QString& mensaje) {
    if (tipo == QtWarningMsg && avisos) avisos->append(mensaje);
}

class Lanzar : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is set before the handler goes in and cleared after it comes out, so the
        // handler does not run with a pointer to a list that is gone.
        avisos = &m_avisos;
        m_anterior = qInstallMessageHandler(capturar);
    }
    void TearDown() override {
        qInstallMessageHandler(m_anterior);
        avisos = nullptr;
    }
    QStringList m_avisos;
    QtMessageHandler m_anterior = nullptr;
};

// Free coroutines on purpose: their parameters live in the frame, unlike a lambda's captures.
QCoro::Task<void> fallarDespues(std::chrono::milliseconds espera, std::string motivo) {
    co_await dormir(espera);
    throw std::runtime_error(motivo);
}

QCoro::Task<void> fallarYa() {
    throw std::runtime_error("sin datos");
    // Not reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself, before lanzar received any task.
    co_return;
}

// The counter reads 1 at the first suspension and 3 at the end, so a test can tell how far the
// task got. The shared pointer in the frame keeps it alive.
QCoro::Task<void> terminarDespues(std::shared_ptr<int> pasos) {
    ++*pasos;
    co_await dormir(std::chrono::milliseconds(1));
    ++*pasos;
    co_await dormir(std::chrono::milliseconds(1));
    ++*pasos;
}

QCoro::Task<int> valorDespues(std::shared_ptr<bool> listo) {
    co_await dormir(std::chrono::milliseconds(1));
    *listo = true;
    co_return 7;
}

QCoro::Task<int> enteroQueFalla() {
    co_await dormir(std::chrono::milliseconds(1));
    throw std::logic_error("cuenta rota");
}

// An int has no what(), so this exercises the text used for exceptions outside std::exception.
QCoro::Task<void> lanzarAlgoRaro() {
    co_await dormir(std::chrono::milliseconds(1));
    throw 42;
}

TEST_F(Lanzar, ElErrorDespuesDeSuspenderSeRegistraYSeAvisa) {
    auto recibido = std::make_shared<QStringList>();
    lanzar(fallarDespues(std::chrono::milliseconds(1), "sin conexión"), QStringLiteral("Guardar venta"),
           [recibido](const QString& m) { recibido->append(m); });
    // The sleep cannot end until the event loop runs, so nothing may have been reported yet.
    EXPECT_TRUE(m_avisos.isEmpty());
    ASSERT_TRUE(testing_support::esperarHasta([&] { return !recibido->isEmpty(); }));
    EXPECT_EQ(*recibido, QStringList{QStringLiteral("sin conexión")});
    EXPECT_EQ(m_avisos, QStringList{QStringLiteral("Guardar venta: sin conexión")});
}

TEST_F(Lanzar, ElErrorInmediatoSeRegistraAntesDeVolver) {
    QString recibido;
    // Capturing a local by reference works because the callback runs before lanzar returns; the
    // tests that suspend share their list by pointer instead.
    lanzar(fallarYa(), QStringLiteral("Cargar"), [&recibido](const QString& m) { recibido = m; });
    EXPECT_EQ(recibido, QStringLiteral("sin datos"));
    EXPECT_EQ(m_avisos, QStringList{QStringLiteral("Cargar: sin datos")});
}

TEST_F(Lanzar, UnErrorEnormeSeRegistraCortadoYSeAvisaEntero) {
    // As the text of an error status whose answer carries a message of a megabyte.
    const std::string enorme(1 << 20, 'x');
    auto recibido = std::make_shared<QStringList>();
    lanzar(fallarDespues(std::chrono::milliseconds(1), enorme), QStringLiteral("Cargar"),
           [recibido](const QString& m) { recibido->append(m); });
    ASSERT_TRUE(testing_support::esperarHasta([&] { return !recibido->isEmpty(); }));
    // The callback gets all 1,048,576 characters, while the logged line must stay under 16,384 and
    // state the full length at its end.
    EXPECT_EQ(recibido->first().size(), 1 << 20);
    ASSERT_EQ(m_avisos.size(), 1);
    EXPECT_LT(m_avisos.first().size(), 16 * 1024);
    EXPECT_TRUE(m_avisos.first().startsWith(QStringLiteral("Cargar: xxx")));
    EXPECT_TRUE(m_avisos.first().endsWith(QStringLiteral("… (1048576 caracteres)")));
}

TEST_F(Lanzar, LaTareaSigueHastaTerminarAunqueNadieLaEspere) {
    auto pasos = std::make_shared<int>(0);
    bool fallo = false;
    {
        lanzar(terminarDespues(pasos), QStringLiteral("Sincronizar"), [&fallo](const QString&) { fallo = true; });
    }
    EXPECT_EQ(*pasos, 1);  // ran up to its first suspension, then the caller went on
    ASSERT_TRUE(testing_support::esperarHasta([&] { return *pasos == 3; }));
    // Runs the loop a little past the third step, so that an error raised as the task finishes
    // would still be seen.
    testing_support::procesarEventos(5);
    EXPECT_FALSE(fallo);
    EXPECT_TRUE(m_avisos.isEmpty());
}

TEST_F(Lanzar, TareasConResultadoYExcepcionesNoEstandar) {
    auto listo = std::make_shared<bool>(false);
    // Launched without a callback, and the 7 it returns is discarded; the flag is what shows that
    // it ran to its end.
    lanzar(valorDespues(listo), QStringLiteral("Valor"));
    auto errores = std::make_shared<QStringList>();
    const auto anotar = [errores](const QString& m) { errores->append(m); };
    lanzar(enteroQueFalla(), QStringLiteral("Contar"), anotar);
    lanzar(lanzarAlgoRaro(), QStringLiteral("Raro"), anotar);
    ASSERT_TRUE(testing_support::esperarHasta([&] { return *listo && errores->size() == 2; }));
    EXPECT_EQ(*errores, (QStringList{QStringLiteral("cuenta rota"), QStringLiteral("error desconocido")}));
    EXPECT_EQ(m_avisos,
              (QStringList{QStringLiteral("Contar: cuenta rota"), QStringLiteral("Raro: error desconocido")}));
}

TEST_F(Lanzar, UnAvisoQueFallaNoRompeNada) {
    lanzar(fallarYa(), QStringLiteral("Abrir caja"),
           [](const QString&) { throw std::runtime_error("widget cerrado"); });
    // Two warnings in this order: the task's own error first, then the failure of the callback.
    // Nothing reaches the caller.
    ASSERT_EQ(m_avisos.size(), 2);
    EXPECT_EQ(m_avisos[0], QStringLiteral("Abrir caja: sin datos"));
    EXPECT_EQ(m_avisos[1], QStringLiteral("Abrir caja: el aviso del error falló: widget cerrado"));
}

TEST(MensajeDeExcepcion, TextoDeCadaTipo) {
    EXPECT_EQ(mensajeDeExcepcion(std::make_exception_ptr(std::runtime_error("uno"))), QStringLiteral("uno"));
    EXPECT_EQ(mensajeDeExcepcion(std::make_exception_ptr(3.5)), QStringLiteral("error desconocido"));
    // A null pointer means there was no exception, so the text is empty and not "error
    // desconocido".
    EXPECT_EQ(mensajeDeExcepcion(nullptr), QString());
}

TEST(Dormir, DevuelveElControlAlBucleDeEventos) {
    bool despierto = false;
    // The flag is passed as a parameter and not captured, because the lambda object is gone once
    // this statement ends while the coroutine is still suspended.
    auto tarea = [](bool& d) -> QCoro::Task<void> {
        co_await dormir(std::chrono::milliseconds(1));
        d = true;
    }(despierto);
    // The body has already run as far as the sleep; a blocking wait would have left the flag true
    // here.
    EXPECT_FALSE(despierto);
    testing_support::esperar(std::move(tarea));
    EXPECT_TRUE(despierto);
}

}  // namespace
