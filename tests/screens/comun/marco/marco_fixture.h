#pragma once
// The section frame, the side menu and the home page in the window of ventana_fixture.h over a container whose
// session holds a fixture user, an on-screen keyboard the test moves, the fake backend behind the shared
// client (nothing is scripted unless a test says so), a sandboxed secure store, a local database in a
// temporary folder, and the top bar's fakes (still clock and timers, a sync state that runs no cycle, no
// pending operations, pictures drawn here).
#include "core/offline/app_database_provider.h"
#include "core/platform/fakes/fake_teclado_en_pantalla.h"
#include "core/state/state.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/barra_superior_fixture.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/comun/ventana_fixture.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace marco_test {

using testing_support::procesarEventos;

inline UserModel usuario(QStringList roles, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Ana Pérez");
    u.email = QStringLiteral("ana@veterinariasur.com.ar");
    u.roles = roles;
    u.permissions = std::move(permisos);
    u.tenantId = QStringLiteral("t-1");
    u.nombreComercio = QStringLiteral("Veterinaria Sur");
    return u;
}
inline UserModel cajero(QStringList permisos = {}) { return usuario({UserModel::kRolCajero}, std::move(permisos)); }
inline UserModel duenio() { return usuario({UserModel::kRolAdminComercio}); }

// The labels of the side menu's rows, in order.
inline QStringList etiquetas(const AppSidebar* menu) {
    QStringList r;
    for (const SidebarTile* f : menu->filas()) r << f->etiqueta();
    return r;
}

class MarcoTest : public ventana_test::VentanaTest<> {
protected:
    void anchoDeVentana(int ancho) {
        shell->resize(ancho, 720);
        procesarEventos();
    }
    void setUsuario(std::optional<UserModel> u) {
        c->read(authControllerProvider.notifier()).setState(Sesion::data(std::move(u)));
        procesarEventos();
    }

    std::shared_ptr<FakeTecladoEnPantalla> teclado = std::make_shared<FakeTecladoEnPantalla>();
    std::shared_ptr<FakeClock> reloj =
        std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 14), QTime(13, 5), Qt::UTC));
    std::shared_ptr<FakeTimerSource> tics = std::make_shared<FakeTimerSource>(reloj.get());
    std::shared_ptr<barra_test::DescargaFalsa> descarga = std::make_shared<barra_test::DescargaFalsa>();
    testing_support::FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    QTemporaryDir carpeta;
    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        {authControllerProvider.overrideWithValue(Sesion::data(cajero())),
         tecladoEnPantallaProvider.overrideWithValue(std::shared_ptr<TecladoEnPantalla>(teclado)),
         relojProvider.overrideWithValue(std::shared_ptr<Clock>(reloj)),
         temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(tics)),
         syncControllerProvider.overrideWith([] { return std::make_shared<barra_test::SyncFijo>(); }),
         operacionesPendientesCountProvider.overrideWithValue(qint64(0)),
         imagenesDeRedProvider.overrideWithValue(
             std::make_shared<ImagenesDeRed>(std::shared_ptr<DescargaDeImagenes>(descarga, descarga.get()))),
         apiClientProvider.overrideWith([url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
         secureStorageServiceProvider.overrideWithValue(sandbox.service()),
         appDatabaseProvider.overrideWith([dir = carpeta.path()](Ref&) {
             return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir));
         })}};
};

}  // namespace marco_test
