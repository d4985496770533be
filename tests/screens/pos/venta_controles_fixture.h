/*
 * Holds the JSON builders and the base test class for trying one sale control at a time. A test
 * puts its control on the blank page with poner(), acts on it with tocar() and escribir(), and
 * lets the search delay pass with esperarUnPoco(). The control reads its repositories from the
 * container, whose overrides lead to the members of the fixture. Dialogs and messages are looked
 * up in the shell. The builders are also used on their own by tests that have another fixture.
 */
#pragma once
// The sale-entry controls in a real window (AppShell) over the fake backend: the article and customer
// repositories on it (or on a closed port: no answer at all) with a local database in a temporary folder, and
// the debounce timers driven by hand.
#include "controllers/cart_controller.h"
#include "core/json/json.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/offline/app_database.h"
#include "core/platform/fakes/fake_audio_player.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "core/widgets/ui_fixture.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "providers/clientes_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace venta_test {

using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using namespace std::chrono_literals;

// A list answer with a single page, so that a reader following the pages stops at the first.
inline Json paginaDe(Json datos) {
    Json p = Json::object();
    p["data"] = std::move(datos);
    p["current_page"] = 1;
    p["last_page"] = 1;
    // Counted on p["data"], because `datos` has already been moved from.
    p["total"] = p["data"].size();
    return p;
}

// Prices are whole cents, and the cost is half the sale price by integer division: 150000 gives
// 75000.
inline Json articulo(const char* id, const char* descripcion, qint64 venta = 150000) {
    Json a = Json::object();
    a["id"] = id;
    a["descripcion"] = descripcion;
    a["precio_costo"] = venta / 2;
    a["precio_venta"] = venta;
    return a;
}

inline Json cliente(const char* id, const char* nombre, const char* dni = nullptr) {
    Json c = Json::object();
    c["id"] = id;
    c["nombre"] = nombre;
    c["condicion_iva"] = "consumidor_final";
    // Without a document the key is missing, not null.
    if (dni) c["dni_cuit"] = dni;
    return c;
}

class VentaControlesTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        shell->resize(1280, 720);
        pagina = new QWidget;
        capa = new QVBoxLayout(pagina);
        shell->navegador()->resetTo({pagina});
        ui_test::mostrarActiva(shell.get());
    }
    void TearDown() override {
        // The window goes first, while the container and the repositories its widgets use are
        // still alive; the events handled next let pending deletions run.
        shell.reset();
        procesarEventos();
    }

    // `w` as the content of the page.
    template <typename W>
    W* poner(W* w) {
        capa->addWidget(w);
        capa->addStretch(1);
        procesarEventos();
        return w;
    }

    DialogHost* dialogos() const { return shell->dialogos(); }
    template <typename T>
    T* dialogoArriba() const {
        // Null when there is no dialog on top or when it is of another type.
        return qobject_cast<T*>(dialogos()->superior());
    }
    // Empty when no message is on view, so a text left from an earlier message isn't taken for a
    // current one.
    QString snack() const { return shell->snacks()->mostrando() ? shell->snacks()->texto() : QString(); }

    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }
    static void escribir(QLineEdit* caja, const QString& texto) {
        QTest::keyClicks(caja, texto);
        procesarEventos();
    }
    // Moves the fake clock and doesn't really wait.
    void esperarUnPoco(std::chrono::milliseconds t) {
        timers.avanzar(t);
        procesarEventos();
    }

    FakeBackend backend;
    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the folder is declared before the database that
    // lives in it, and the container after all that its overrides use.
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.path()));
    testing_support::SecureStoreSandbox sandbox;
    FakeTimerSource timers;
    std::shared_ptr<FakeAudioPlayer> audio = std::make_shared<FakeAudioPlayer>();
    // Set before the first search to send the requests to a closed port instead.
    bool sinConexion = false;

    ScopedContainer c{
        ProviderContainerOptions{.retries = false},
        std::vector<Override>{
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})),
            articulosRepositoryProvider.overrideWith([this](Ref&) {
                return ArticulosRepository(ArticulosApiService(std::make_shared<ApiClient>(url())), db,
                                           [] { return std::optional<QString>(QStringLiteral("t-1")); });
            }),
            cartProvider.overrideWith([this] { return std::make_shared<CartNotifier>(audio); }),
            clientesRepositoryProvider.overrideWith([this](Ref&) {
                return ClientesRepository(ClientesApiService(std::make_shared<ApiClient>(url())), sandbox.service(), db,
                                          [] { return std::optional<QString>(QStringLiteral("t-1")); });
            })}};
    std::unique_ptr<AppShell> shell = std::make_unique<AppShell>();
    QWidget* pagina = nullptr;
    QVBoxLayout* capa = nullptr;

private:
    // Read when a repository is first built, which is why changing sinConexion after that has no
    // effect.
    QString url() const { return sinConexion ? FakeBackend::closedBaseUrl() : backend.baseUrl(); }
};

}  // namespace venta_test
