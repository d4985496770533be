// The whole-application tests' backend as a program of its own (support/backend_de_prueba_aparte), reached with the
// application's own client as the program would: it signs in, answers /me and the catalogue search, stops (its port
// refuses) and starts again with what it held, tells every sale request apart from the sales it took, and ends
// cleanly on SIGTERM.
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "support/async_test.h"
#include "support/backend_de_prueba.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

using testing_support::BackendDePrueba;
using testing_support::esperar;

// Each test starts a process of its own, so sessions and sales left by one test never reach the
// next. The two clients point at two separate ports of that process: the control one has to keep
// answering while the other refuses connections.
class BackendDePruebaAparte : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 asks the system for a free port, for both listeners, so test binaries can run
        // side by side without colliding. The numbers chosen are known only from the line the
        // program prints.
        programa.start(
            QStringLiteral(MORVANTEL_BACKEND_DE_PRUEBA),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"), QStringLiteral("0")});
        ASSERT_TRUE(programa.waitForStarted(5000));
        // waitForStarted only proves that the process launched; the first output is what shows it
        // has its ports. When an assertion fails here, gtest skips the test body but still runs
        // TearDown, which ends the process.
        ASSERT_TRUE(programa.waitForReadyRead(10000)) << "the backend did not say where it listens";
        const QString linea = QString::fromUtf8(programa.readLine()).trimmed();
        const auto m = QRegularExpression(QStringLiteral("^backend_de_prueba: (http://127\\.0\\.0\\.1:(\\d+)/api) "
                                                         "control (http://127\\.0\\.0\\.1:\\d+)$"))
                           .match(linea);
        ASSERT_TRUE(m.hasMatch()) << linea.toStdString();
        api = std::make_unique<ApiClient>(m.captured(1));
        puerto = m.captured(2).toUShort();
        control = std::make_unique<ApiClient>(m.captured(3));
    }
    void TearDown() override {
        // A test that already ended the program leaves nothing to do. Otherwise, also after a
        // failed assertion, the program is killed and waited for, so the QProcess is not destroyed
        // with a running child.
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(5000);
        }
    }

    QProcess programa;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<ApiClient> control;
    quint16 puerto = 0;
};

TEST_F(BackendDePruebaAparte, ingresaSeDetieneVuelveConLoQueTeniaYTerminaLimpio) {
    const ApiResponse ingreso =
        esperar(api->post(QStringLiteral("/login"), Json{{"email", BackendDePrueba::kEmail.toStdString()},
                                                         {"password", BackendDePrueba::kPassword.toStdString()}}));
    // Later calls through this client carry the session; the control client is used without any
    // token.
    api->setToken(QString::fromStdString(ingreso.json()["token"].get<std::string>()));
    EXPECT_EQ(esperar(api->get(QStringLiteral("/me"))).json()["email"], BackendDePrueba::kEmail.toStdString());
    const Json articulos =
        esperar(api->get(QStringLiteral("/articulos"), {{QStringLiteral("search"), QStringLiteral("pipeta")}})).json();
    ASSERT_EQ(articulos["data"].size(), 1u);
    EXPECT_EQ(articulos["data"][0]["id"], "art-2");

    esperar(control->post(QStringLiteral("/detener")));
    QTcpSocket conexion;
    conexion.connectToHost(QStringLiteral("127.0.0.1"), puerto);
    EXPECT_FALSE(conexion.waitForConnected(5000));
    // waitForConnected also returns false when time runs out, so the error is what tells a
    // refusing port from a silent one.
    EXPECT_EQ(conexion.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_FALSE(esperar(control->get(QStringLiteral("/estado"))).json()["escuchando"].get<bool>());

    esperar(control->post(QStringLiteral("/iniciar")));
    // The session it handed out is still its own.
    EXPECT_EQ(esperar(api->get(QStringLiteral("/me"))).status(), 200);
    EXPECT_TRUE(esperar(control->get(QStringLiteral("/estado"))).json()["escuchando"].get<bool>());

    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(5000));
    // A process that the signal itself had killed would report CrashExit; a normal exit with code
    // 0 means it caught the request to end and left by its own path.
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
}

// A sale sent twice is taken once; its state still shows both requests, so a test sees a sale delivered again.
TEST_F(BackendDePruebaAparte, cuentaCadaPedidoDeVentaAunqueLaVentaSeTomeUnaVez) {
    const ApiResponse ingreso =
        esperar(api->post(QStringLiteral("/login"), Json{{"email", BackendDePrueba::kEmail.toStdString()},
                                                         {"password", BackendDePrueba::kPassword.toStdString()}}));
    api->setToken(QString::fromStdString(ingreso.json()["token"].get<std::string>()));
    const Json venta{{"id", "venta-del-equipo-1"},
                     {"forma_pago", "efectivo"},
                     {"items", Json::array({Json{{"articulo_id", "art-1"}, {"cantidad", 1}}})}};
    // The same id goes twice: round 0 expects 201 for the sale created, round 1 expects 200 for
    // the one already held.
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_EQ(esperar(api->post(QStringLiteral("/ventas"), venta)).status(), vez ? 200 : 201);

    const Json estado = esperar(control->get(QStringLiteral("/estado"))).json();
    EXPECT_EQ(estado["ventas"].size(), 1u);
    EXPECT_EQ(estado["ventasPedidas"], Json::array({"venta-del-equipo-1", "venta-del-equipo-1"}));
}

// The cases are no arguments, a missing control port, a port that is not a number and one above
// 65535. Each must end by itself with exit code 2.
TEST(BackendDePruebaAparteArgumentos, sinPuertosValidosNoArranca) {
    const QStringList casos[] = {
        {},
        {QStringLiteral("--port"), QStringLiteral("0")},
        {QStringLiteral("--port"), QStringLiteral("x"), QStringLiteral("--control-port"), QStringLiteral("0")},
        {QStringLiteral("--port"), QStringLiteral("70000"), QStringLiteral("--control-port"), QStringLiteral("0")},
    };
    for (const QStringList& argumentos : casos) {
        QProcess programa;
        programa.start(QStringLiteral(MORVANTEL_BACKEND_DE_PRUEBA), argumentos);
        // A program that accepted the arguments and went on serving would use up these five
        // seconds and fail here.
        ASSERT_TRUE(programa.waitForFinished(5000)) << argumentos.join(' ').toStdString();
        EXPECT_EQ(programa.exitCode(), 2) << argumentos.join(' ').toStdString();
    }
}

}  // namespace
