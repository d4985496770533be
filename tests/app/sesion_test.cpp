// The whole application, used as a person uses it: signing in, the first synchronisation, signing out, and the
// next start of the program with the session it left behind.
#include "controllers/sync_controller.h"
#include "providers/sync_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/sync_status_indicator.h"

#include "support/app_completa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using testing_support::AppCompleta;
using testing_support::BackendDePrueba;
using testing_support::FakeRequest;

QString bearer(const FakeRequest& r) { return QString::fromUtf8(r.header("Authorization")); }

// Signed in from the sign-in page, with the home page on top.
void entrar(AppCompleta& app) {
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
}

TEST(AppSesion, ingresarConEmailYContrasenaLlevaAlInicio) {
    AppCompleta app;
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);  // no stored token: from the splash to the sign-in page

    app.ingresar(BackendDePrueba::kEmail, QStringLiteral("otra-clave"));
    ASSERT_TRUE(app.esperar([&] { return !app.snack().isEmpty(); }));
    EXPECT_EQ(app.snack(), QStringLiteral("Las credenciales no coinciden con nuestros registros."));
    EXPECT_NE(app.tope<LoginScreen>(), nullptr);
    EXPECT_TRUE(app.muestra(BackendDePrueba::kEmail));  // the typed e-mail stays

    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    const auto ingresos = app.servidor().requestsTo("POST", QStringLiteral("/login"));
    ASSERT_EQ(ingresos.size(), 2);
    EXPECT_EQ(ingresos.last().json()["email"], BackendDePrueba::kEmail.toStdString());
    EXPECT_EQ(ingresos.last().json()["password"], BackendDePrueba::kPassword.toStdString());
    ASSERT_EQ(app.backend().tokensVigentes().size(), 1);
    EXPECT_EQ(app.guardadoSeguro(QStringLiteral("auth_token")), app.backend().tokensVigentes().first());
}

TEST(AppSesion, laPrimeraSincronizacionLlegaAlBackend) {
    AppCompleta app;
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    entrar(app);

    // The sync indicator of the home page's top bar starts the first cycle on its own.
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).isEmpty(); }));
    const FakeRequest pull = app.servidor().requestsTo("GET", QStringLiteral("/sync/pull")).first();
    EXPECT_EQ(bearer(pull), QStringLiteral("Bearer ") + app.backend().tokensVigentes().first());
    EXPECT_FALSE(pull.queryValue(QStringLiteral("since")));  // a new database has no marker yet
    // The local copy lives in the user's Documents folder.
    EXPECT_TRUE(app.esperar([&] { return QFileInfo::exists(app.archivoDeBaseDeDatos()); }));
    EXPECT_TRUE(
        app.esperar([&] { return app.contenedor().read(syncControllerProvider).estado == SyncEstado::sincronizado; }));
}

// A local database replaced by garbage: the program sets it aside, starts a new one, fills it with a full pull and
// says so once on the sync indicator.
TEST(AppSesion, unaBaseLocalDanadaSeGuardaAparteYLaNuevaSeLlenaConLaPrimeraSincronizacion) {
    AppCompleta app({.iniciar = false});
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000);
    const QString carpeta = QFileInfo(app.archivoDeBaseDeDatos()).path();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QByteArray basura(8192, 'x');
    {
        QFile f(app.archivoDeBaseDeDatos());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(basura);
    }
    const auto indicador = [&]() -> SyncStatusIndicator* {
        return app.ventana() ? app.ventana()->findChild<SyncStatusIndicator*>() : nullptr;
    };
    const auto apartados = [&] {
        return QDir(carpeta).entryList({QStringLiteral("quelvora.sqlite.danado-*")}, QDir::Files);
    };
    app.iniciar();
    entrar(app);

    ASSERT_TRUE(app.esperar([&] { return indicador() && indicador()->estado().estado == SyncEstado::error; }));
    ASSERT_EQ(apartados().size(), 1);
    // Nothing of the garbage can be read, not even how many operations it held.
    EXPECT_EQ(
        indicador()->toolTip(),
        QStringLiteral("Error al sincronizar: La base de datos local estaba dañada. Se guardó aparte y se empezó una "
                       "nueva. No se pudieron recuperar las operaciones pendientes de la base dañada (guardada en %1).")
            .arg(QDir::toNativeSeparators(QDir(carpeta).filePath(apartados().first()))));
    const auto pulls = app.servidor().requestsTo("GET", QStringLiteral("/sync/pull"));
    ASSERT_EQ(pulls.size(), 1);
    EXPECT_FALSE(pulls.first().queryValue(QStringLiteral("since")));
    EXPECT_EQ(testing_support::esperar(app.contenedor().read(appDatabaseProvider).localArticulos().count()), 1);
    ASSERT_EQ(apartados().size(), 1);
    QFile aparte(QDir(carpeta).filePath(apartados().first()));
    ASSERT_TRUE(aparte.open(QIODevice::ReadOnly));
    EXPECT_EQ(aparte.readAll(), basura);

    // Said once: the next start finds the new file good.
    app.reiniciar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
    ASSERT_TRUE(app.esperar([&] { return indicador() && indicador()->estado().estado == SyncEstado::sincronizado; }));
    EXPECT_EQ(indicador()->toolTip(), QStringLiteral("Sincronizado"));
    EXPECT_EQ(apartados().size(), 1);
}

TEST(AppSesion, cerrarSesionVuelveAlIngresoYOlvidaElToken) {
    AppCompleta app;
    entrar(app);
    const QString token = app.backend().tokensVigentes().first();

    app.tocar(QStringLiteral("cerrarSesion"));
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    const auto salidas = app.servidor().requestsTo("POST", QStringLiteral("/logout"));
    ASSERT_EQ(salidas.size(), 1);
    EXPECT_EQ(bearer(salidas.first()), QStringLiteral("Bearer ") + token);
    EXPECT_TRUE(app.backend().tokensVigentes().isEmpty());
    EXPECT_EQ(app.guardadoSeguro(QStringLiteral("auth_token")), std::nullopt);
    EXPECT_EQ(app.navegador()->depth(), 1);

    // The next start finds no session.
    app.reiniciar();
    EXPECT_NE(app.esperarPagina<LoginScreen>(), nullptr);
}

TEST(AppSesion, alReiniciarElTokenGuardadoRestauraLaSesion) {
    struct Caso {
        const char* nombre;
        std::function<void(BackendDePrueba&)> antes;  // what changed on the backend while the program was closed
        bool alInicio;
        bool tokenGuardado;
    };
    const Caso casos[] = {
        {"token aceptado", [](BackendDePrueba&) {}, true, true},
        {"token vencido", [](BackendDePrueba& b) { b.revocarTokens(); }, false, false},
        {"sin respuesta", [](BackendDePrueba& b) { b.setAlcanzable(false); }, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        AppCompleta app;
        entrar(app);
        const QString token = app.backend().tokensVigentes().first();

        app.cerrar();
        caso.antes(app.backend());
        app.servidor().clearRequests();
        app.iniciar();

        if (caso.alInicio) {
            ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);
        } else {
            ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
        }
        const auto me = app.servidor().requestsTo("GET", QStringLiteral("/me"));
        ASSERT_FALSE(me.isEmpty());
        EXPECT_EQ(bearer(me.first()), QStringLiteral("Bearer ") + token);
        EXPECT_TRUE(app.servidor().requestsTo("POST", QStringLiteral("/login")).isEmpty());
        EXPECT_EQ(app.guardadoSeguro(QStringLiteral("auth_token")).has_value(), caso.tokenGuardado);
        if (!caso.alInicio) EXPECT_TRUE(app.buscar(QStringLiteral("ingresar")) != nullptr);
    }
}

}  // namespace
