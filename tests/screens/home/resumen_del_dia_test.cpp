// The day summary over the real providers and the fake backend, in a real window: which blocks each user
// sees and which requests that causes, the greeting, and what each block says and how it is coloured.
#include "screens/home/resumen_del_dia.h"

#include "controllers/caja_controller.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/app_shell.h"
#include "core/navigation/screen.h"
#include "core/offline/app_database_provider.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/theme/app_colors.h"
#include "core/widgets/ui_fixture.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/caja/caja_screen.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/veterinaria/vacunas_screen.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

using testing_support::esperar;
using testing_support::esperarHasta;
using testing_support::FakeBackend;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
using testing_support::SecureStoreSandbox;

// Builds a user with one role and only the permissions given. The id is fixed, so users made here
// differ just by name, role and permissions.
UserModel usuario(const QString& nombre, const QString& rol, QStringList permisos = {}) {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = nombre;
    u.roles = {rol};
    u.permissions = std::move(permisos);
    return u;
}
// Carries no explicit permissions: the blocks she is expected to see come from the role alone.
UserModel duena() { return usuario(QStringLiteral("María José Gómez"), UserModel::kRolAdminComercio); }
// The role by itself gives none of the optional blocks, so whatever a cashier sees beyond the cash
// and notices cards comes from `permisos`.
UserModel cajero(QStringList permisos = {}) {
    return usuario(QStringLiteral("Luis Pérez"), UserModel::kRolCajero, std::move(permisos));
}

// Starts with five amounts at zero and then writes `valores` over them. A key outside those five,
// such as "transferencia", is simply added. Amounts are in hundredths: 150000 is shown as "$
// 1.500".
Json periodo(std::initializer_list<std::pair<const char*, qint64>> valores = {}) {
    Json p = Json::object();
    for (const char* k : {"total", "cantidad", "efectivo", "tarjeta", "cuenta_corriente"}) p[k] = 0;
    for (const auto& [k, v] : valores) p[k] = v;
    return p;
}
// Only today's figures vary. The other periods stay at zero, so a panel that read the wrong one
// would show "$ 0" and fail.
Json estadisticas(Json hoy) {
    Json e = Json::object();
    e["hoy"] = std::move(hoy);
    for (const char* k : {"semana", "mes", "anio"}) e[k] = periodo();
    return e;
}
// An open register. With nullopt the "resumen" key is left out altogether, which is not the same
// as a summary with zero cash: the card then says it has no cash figures.
Json caja(std::optional<qint64> efectivo) {
    Json c = Json::object();
    c["id"] = "c-1";
    c["monto_inicial"] = 100000;
    c["estado"] = "abierta";
    if (efectivo) {
        Json r = Json::object();
        for (const char* k : {"monto_inicial", "ventas", "ingresos", "retiros", "total_efectivo", "total_tarjeta"})
            r[k] = 0;
        // Replaces the zero the loop has just written, so it must come after it. 1234550 is shown
        // as "$ 12.345,50".
        r["total_efectivo"] = *efectivo;
        c["resumen"] = r;
    }
    return c;
}
// The list is empty on purpose: the numbers on the card can only come from "resumen".
Json dosis(qint64 porVencer, qint64 vencidas) {
    Json d = Json::object();
    d["data"] = Json::array();
    d["resumen"] = Json{{"por_vencer", porVencer}, {"vencidas", vencidas}};
    return d;
}
// `cantidad` is how many things one notice stands for, so a single notice can add several units to
// the card's count.
Json aviso(const char* tipo, const char* nivel, qint64 cantidad) {
    return Json{{"tipo", tipo}, {"nivel", nivel}, {"titulo", "Aviso"}, {"cantidad", cantidad}};
}
Json avisos(Json lista) {
    Json n = Json::object();
    // The size has to be read before the list is moved into "data" on the next line. It counts
    // entries, not the sum of their "cantidad".
    n["total"] = lista.size();
    n["data"] = std::move(lista);
    return n;
}

QColor rgb(QRgb c) { return AppColors::color(c); }

// The backend, the secure store, the folder and the clock last for the whole test, while the
// container and the window are made anew by each abrir(). A test therefore sets the backend's
// answer first, opens the panel, waits with esperarDatos() and then reads the widgets by object
// name. Calling abrir() in a loop gives each case its own providers, but over the same database
// folder.
class ResumenDelDiaTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The device id is stored, and the write waited for, before any container exists to look
        // for it.
        esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
        // A quiet day unless a test says otherwise.
        backend.on("GET", "/ventas/estadisticas", FakeResponse::json(200, estadisticas(periodo())));
        // For the register, 404 is the ordinary answer when none is open, not a failure.
        backend.on("GET", "/caja/actual", FakeResponse::json(404, Json{{"message", "Sin caja"}}));
        backend.on("GET", "/veterinaria/vacunas", FakeResponse::json(200, dosis(0, 0)));
        backend.on("GET", "/notificaciones", FakeResponse::json(200, avisos(Json::array())));
    }
    // Closes explicitly so that the events still pending run while the backend and the other
    // members are alive.
    void TearDown() override { cerrar(); }

    // The window goes first because its widgets watch the container's providers. Pending events
    // then run while the container still exists, and only after that is it released. It does no
    // harm when nothing is open, as on the first abrir().
    void cerrar() {
        shell.reset();
        procesarEventos();
        c.reset();
    }

    // The panel alone on a page of a fresh window and container, for `sesion` at `ahora` (local time).
    ResumenDelDia* abrir(Sesion sesion, bool ancho = true,
                         QDateTime ahora = QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::LocalTime)) {
        cerrar();
        // The clock is set before the window is built, so the first greeting and date drawn
        // already belong to `ahora`.
        reloj->set(ahora);
        // Without retries a failed read stays failed: the error cases settle at once and the
        // request counts stay exact.
        c = std::make_unique<ScopedContainer>(
            ProviderContainerOptions{.retries = false},
            std::vector<Override>{
                apiClientProvider.overrideWith(
                    [url = backend.baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
                appDatabaseProvider.overrideWith([carpeta = dir.path()](Ref&) {
                    // Each opening uses the same folder, so what an earlier one stored on the
                    // device is there for the next within the same test.
                    return std::make_shared<AppDatabase>(DatabaseConnection::inFolder(carpeta));
                }),
                secureStorageServiceProvider.overrideWithValue(sandbox.service()),
                relojProvider.overrideWithValue(std::shared_ptr<Clock>(reloj)),
                temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(temporizadores)),
                authControllerProvider.overrideWithValue(std::move(sesion))});
        shell = std::make_unique<AppShell>();
        // The window's size and the panel's own flag are set from the same `ancho`; the panel is
        // told its layout and does not work it out here.
        shell->resize(ancho ? 1280 : 800, 720);
        auto* pagina = new Screen();
        auto* col = new QVBoxLayout(pagina);
        col->setContentsMargins(28, 28, 28, 28);
        // The page owns the panel. The fixture keeps a plain pointer that is good only until the
        // next cerrar(), so pointers to blocks must not be kept across an abrir().
        resumen = new ResumenDelDia(ancho, pagina);
        col->addWidget(resumen);
        // The stretch takes the spare height, so the panel is not pulled taller than it needs.
        col->addStretch(1);
        shell->navegador()->resetTo({pagina});
        // The window must really be shown: desglose() relies on isVisible(), and the layout tests
        // read real sizes.
        ui_test::mostrarActiva(shell.get());
        return resumen;
    }
    // Wraps the user in a loaded session. Tests that need no user, or another hour, call the
    // longer form.
    ResumenDelDia* abrir(const UserModel& u, bool ancho = true) { return abrir(Sesion::data(u), ancho); }

    // Waits until the blocks shown have their answers (and those answers are drawn).
    void esperarDatos() {
        // The blocks are created or removed by pending events, so these run before asking which
        // blocks there are.
        procesarEventos();
        auto listo = [this](auto&& provider) {
            // An error also ends the wait, since only isLoading() is checked. A test that needs
            // success or failure has to check that itself.
            return esperarHasta([&] { return !c->container().read(provider).isLoading(); });
        };
        // Statistics and vaccines are read only when their block is there. Reading a provider
        // nobody watches could start its request and spoil the tests that expect none.
        if (bloque("panelVentas")) EXPECT_TRUE(listo(ventasEstadisticasProvider));
        if (bloque("tarjetaVacunas")) EXPECT_TRUE(listo(dosisPendientesProvider(DosisPendientesModel::kPorVencer)));
        EXPECT_TRUE(listo(cajaControllerProvider));
        EXPECT_TRUE(listo(notificacionesProvider));
        procesarEventos();
    }

    // Searches the whole tree under the panel, so nested blocks such as "bloqueStock" are found
    // too. Null means the block does not exist; a hidden one is still returned.
    QWidget* bloque(const char* nombre) const { return resumen->findChild<QWidget*>(QString::fromLatin1(nombre)); }
    // A missing block or label gives a marker text instead of a null access, so the failed
    // comparison shows which of the two was absent.
    static QString texto(const QWidget* en, const char* etiqueta) {
        if (!en) return QStringLiteral("<sin bloque>");
        const auto* l = en->findChild<QLabel*>(QString::fromLatin1(etiqueta));
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(etiqueta));
    }
    QString texto(const char* en, const char* etiqueta) const { return texto(bloque(en), etiqueta); }
    // Reads the colour from the icon label's "color" property, without looking at pixels. A
    // missing block or icon gives an invalid colour, which differs from the valid ones the tests
    // expect.
    QColor colorIcono(const char* en) const {
        const QWidget* b = bloque(en);
        const QLabel* icono = b ? b->findChild<QLabel*>(QStringLiteral("icono")) : nullptr;
        return icono ? icono->property("color").value<QColor>() : QColor();
    }
    QString icono(const char* en) const {
        const QWidget* b = bloque(en);
        const QLabel* i = b ? b->findChild<QLabel*>(QStringLiteral("icono")) : nullptr;
        return i ? i->property("icono").toString() : QString();
    }
    // A card without accent gives an invalid colour, so a missing card answers magenta: otherwise
    // it would pass for a card with no accent.
    QColor acento(const char* tarjeta) const {
        const QWidget* t = bloque(tarjeta);
        return t ? t->property("acento").value<QColor>() : QColor(Qt::magenta);
    }
    // The breakdown's items in their order, as "label amount".
    QStringList desglose() const {
        QStringList r;
        const QWidget* d = bloque("desglose");
        // A breakdown that is hidden counts as empty, the same as one that does not exist.
        if (!d || !d->isVisible()) return r;
        // Goes through the layout rather than findChildren, because the order on screen is part of
        // what is checked.
        for (int i = 0; i < d->layout()->count(); ++i) {
            const QWidget* item = d->layout()->itemAt(i)->widget();
            r << texto(item, "etiqueta") + QLatin1Char(' ') + texto(item, "monto");
        }
        return r;
    }
    // Counts from the last clearRequests(), so tests that open several times clear before each
    // opening.
    qsizetype pedidos(const char* ruta) const { return backend.requestsTo("GET", QString::fromLatin1(ruta)).size(); }

    FakeBackend backend;
    SecureStoreSandbox sandbox;
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> reloj = std::make_shared<FakeClock>();
    // Must stay declared after `reloj`: members are initialised in the order of declaration and
    // this one takes the clock's pointer.
    std::shared_ptr<FakeTimerSource> temporizadores = std::make_shared<FakeTimerSource>(reloj.get());  // moves reloj
    std::unique_ptr<ScopedContainer> c;
    // Declared after the container, so it would also be destroyed before it, the same order
    // cerrar() follows.
    std::unique_ptr<AppShell> shell;
    ResumenDelDia* resumen = nullptr;
};

// ---- Permissions -----------------------------------------------------------------------------------

TEST_F(ResumenDelDiaTest, cadaUsuarioVeLosBloquesDeSusPermisosYSoloPideLoQuePuedeVer) {
    struct Caso {
        const char* nombre;
        Sesion sesion;
        bool panel, boton, vacunas;
    };
    // The two sales permissions are tried apart: "ingresar_ventas" gives only the button and
    // "consultar_ventas" only the panel. The last case has a loaded session with no user in it.
    const Caso casos[] = {
        {"dueña", Sesion::data(duena()), true, true, true},
        {"cajero sin permisos", Sesion::data(cajero()), false, false, false},
        {"solo ingresar ventas", Sesion::data(cajero({QStringLiteral("ingresar_ventas")})), false, true, false},
        {"consulta ventas e historia",
         Sesion::data(cajero({QStringLiteral("consultar_ventas"), QStringLiteral("ver_historia_clinica")})), true,
         false, true},
        {"sin usuario", Sesion::data(std::nullopt), false, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRequests();
        abrir(caso.sesion);
        esperarDatos();
        EXPECT_EQ(bloque("panelVentas") != nullptr, caso.panel);
        EXPECT_EQ(bloque("botonNuevaVenta") != nullptr, caso.boton);
        // The row exists when it has at least one of its two blocks, so a user with neither gets
        // no empty row.
        EXPECT_EQ(bloque("filaVentas") != nullptr, caso.panel || caso.boton);
        EXPECT_EQ(bloque("tarjetaVacunas") != nullptr, caso.vacunas);
        EXPECT_NE(bloque("tarjetaCaja"), nullptr);
        EXPECT_NE(bloque("tarjetaAvisos"), nullptr);

        // The count is exact in both directions: one request when the block is shown, none when it
        // is not. A second request for the same data would fail too.
        EXPECT_EQ(pedidos("/ventas/estadisticas"), caso.panel ? 1 : 0);
        EXPECT_EQ(pedidos("/veterinaria/vacunas"), caso.vacunas ? 1 : 0);
        // The register and the notices are asked for in every case, even without a user, because
        // their cards have no permission of their own.
        EXPECT_EQ(pedidos("/caja/actual"), 1);
        EXPECT_EQ(pedidos("/notificaciones"), 1);
        if (caso.vacunas) {
            const auto pedido = backend.requestsTo("GET", QStringLiteral("/veterinaria/vacunas")).value(0);
            // The whole query is compared, so an extra parameter fails as much as a wrong state.
            EXPECT_EQ(pedido.query,
                      (QList<std::pair<QString, QString>>{{QStringLiteral("estado"), QStringLiteral("por_vencer")}}));
        }
    }
}

TEST_F(ResumenDelDiaTest, alPerderUnPermisoSuBloqueSeVaYDejaDePedir) {
    abrir(duena());
    esperarDatos();
    ASSERT_NE(bloque("panelVentas"), nullptr);

    // Changes the session inside the live container, with the window open, so the panel has to
    // react instead of being built for the new user.
    c->container().read(authControllerProvider.notifier()).setData(cajero());
    procesarEventos();
    EXPECT_EQ(bloque("panelVentas"), nullptr);
    EXPECT_EQ(bloque("tarjetaVacunas"), nullptr);
    EXPECT_NE(bloque("tarjetaCaja"), nullptr);

    // The home page's refresh marks the statistics stale: nobody watches them any more, so nothing is asked.
    backend.clearRequests();
    // With a watcher still attached this would send a new request, as the test on failed reads
    // further down relies on.
    c->container().invalidate(ventasEstadisticasProvider);
    c->container().invalidate(dosisPendientesProvider);
    // Allows time for an unwanted request to reach the backend; checking at once would pass
    // without proving anything.
    procesarEventos(20);
    EXPECT_EQ(pedidos("/ventas/estadisticas"), 0);
    EXPECT_EQ(pedidos("/veterinaria/vacunas"), 0);
}

// ---- Greeting --------------------------------------------------------------------------------------

TEST_F(ResumenDelDiaTest, saludaPorLaHoraLocalConElPrimerNombre) {
    struct Caso {
        std::optional<QString> nombre;
        QTime hora;
        const char* saludo;
    };
    const QString maria = QStringLiteral("María José Gómez");
    // 19:59 and 20:00 sit on both sides of the change to night. " Ana" starts with a space, so its
    // first word is empty and the greeting goes without comma or name, just as it does with no
    // user.
    const Caso casos[] = {
        {maria, QTime(9, 0), "Buen día, María"},       {maria, QTime(19, 59), "Buenas tardes, María"},
        {maria, QTime(20, 0), "Buenas noches, María"}, {QStringLiteral(" Ana"), QTime(9, 0), "Buen día"},
        {std::nullopt, QTime(13, 0), "Buenas tardes"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.saludo);
        const Sesion sesion =
            caso.nombre ? Sesion::data(usuario(*caso.nombre, UserModel::kRolCajero)) : Sesion::data(std::nullopt);
        abrir(sesion, true, QDateTime(QDate(2025, 3, 4), caso.hora, Qt::LocalTime));
        EXPECT_EQ(texto(resumen, "saludo"), QString::fromUtf8(caso.saludo));
        // The date stays the same in all cases: it depends on the day, not on the hour or the
        // user.
        EXPECT_EQ(texto(resumen, "fecha"), QStringLiteral("martes 4 de marzo"));
    }
}

TEST_F(ResumenDelDiaTest, elSaludoYLaFechaSiguenAlRelojPasadoElMediodiaYLaMedianoche) {
    using namespace std::chrono_literals;
    // Starts 30 seconds before 13:00, the hour at which the morning greeting ends.
    abrir(Sesion::data(duena()), true, QDateTime(QDate(2025, 3, 4), QTime(12, 59, 30), Qt::LocalTime));
    struct Paso {
        std::chrono::milliseconds avance;  // from the previous step
        const char* saludo;
        const char* fecha;
    };
    // Advances add up: 12:59:30 + 29 s is 12:59:59, and one more second is 13:00:00. From there 7
    // h lead to 20:00, and 4 h less a second to 23:59:59. Checking the second before and the exact
    // second catches a change that comes early or late.
    const Paso pasos[] = {
        {0s, "Buen día, María", "martes 4 de marzo"},
        {29s, "Buen día, María", "martes 4 de marzo"},           // 12:59:59
        {1s, "Buenas tardes, María", "martes 4 de marzo"},       // 13:00:00
        {7h, "Buenas noches, María", "martes 4 de marzo"},       // 20:00:00
        {4h - 1s, "Buenas noches, María", "martes 4 de marzo"},  // 23:59:59
        {1s, "Buen día, María", "miércoles 5 de marzo"},         // midnight
    };
    for (const Paso& paso : pasos) {
        // Moves the clock and its timers together. No events are processed before the labels are
        // read, so the panel must have updated them by the time this returns.
        temporizadores->avanzar(paso.avance);
        // Set after the advance, so a failure names the hour being checked and not the previous
        // one.
        SCOPED_TRACE(reloj->nowLocal().toString(Qt::ISODate).toStdString());
        EXPECT_EQ(texto(resumen, "saludo"), QString::fromUtf8(paso.saludo));
        EXPECT_EQ(texto(resumen, "fecha"), QString::fromUtf8(paso.fecha));
    }
}

// ---- Sales panel -----------------------------------------------------------------------------------

TEST_F(ResumenDelDiaTest, elPanelDeVentasMuestraElTotalLaCantidadYElDesgloseMayorACero) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        const char* total;
        const char* cantidad;
        QStringList desglose;
    };
    // Loading and failure show a dash, never "$ 0", which is kept for a day really without sales.
    // Cents appear only when there are some: 1500050 gives "$ 15.000,50". In the last case the
    // amounts arrive out of order and must be shown in a fixed one. "Mercado Pago" shows the 400
    // of "mercado_pago_directo", not the 900 or the 800, and the five amounts shown add up to the
    // total of 1500.
    const Caso casos[] = {
        {"cargando", FakeResponse::hang(), "—", "Cargando…", {}},
        {"falla", FakeResponse::json(500, Json{{"message", "Error"}}), "—", "No pudimos cargar las ventas.", {}},
        {"sin respuesta", FakeResponse::drop(), "—", "No pudimos cargar las ventas.", {}},
        {"sin ventas", FakeResponse::json(200, estadisticas(periodo())), "$ 0", "0 ventas", {}},
        {"una venta",
         FakeResponse::json(200, estadisticas(periodo({{"total", 150000}, {"cantidad", 1}, {"efectivo", 150000}}))),
         "$ 1.500",
         "1 venta",
         {QStringLiteral("Efectivo $ 1.500")}},
        {"efectivo y tarjeta",
         FakeResponse::json(
             200,
             estadisticas(periodo({{"total", 1500050}, {"cantidad", 7}, {"efectivo", 1000000}, {"tarjeta", 500050}}))),
         "$ 15.000,50",
         "7 ventas",
         {QStringLiteral("Efectivo $ 10.000"), QStringLiteral("Tarjeta $ 5.000,50")}},
        {"todos los medios en orden",
         FakeResponse::json(200, estadisticas(periodo({{"total", 1500},
                                                       {"cantidad", 9},
                                                       {"cuenta_corriente", 500},
                                                       {"mercado_pago_directo", 400},
                                                       {"transferencia", 300},
                                                       {"tarjeta", 200},
                                                       {"efectivo", 100},
                                                       {"mercado_pago", 900},
                                                       {"mercado_pago_sin_registrar", 800}}))),
         "$ 15",
         "9 ventas",
         {QStringLiteral("Efectivo $ 1"), QStringLiteral("Tarjeta $ 2"), QStringLiteral("Transferencia $ 3"),
          QStringLiteral("Mercado Pago $ 4"), QStringLiteral("Cuenta corriente $ 5")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The answer is replaced before opening, because it is the opening that sends the request.
        backend.on("GET", "/ventas/estadisticas", caso.respuesta);
        backend.clearRequests();
        abrir(duena());
        // A hung request never stops loading, so esperarDatos() could not succeed. It is enough
        // that the request has arrived: the panel is then in its loading state.
        if (caso.respuesta.behaviour != FakeResponse::Behaviour::Hang)
            esperarDatos();
        else
            ASSERT_TRUE(esperarHasta([this] { return pedidos("/ventas/estadisticas") == 1; }));
        EXPECT_EQ(texto("panelVentas", "vendidoHoy"), QStringLiteral("Vendido hoy"));
        EXPECT_EQ(texto("panelVentas", "totalHoy"), QString::fromUtf8(caso.total));
        EXPECT_EQ(texto("panelVentas", "cantidadHoy"), QString::fromUtf8(caso.cantidad));
        // Compares the full list, so a means of payment at zero that still appeared would fail.
        EXPECT_EQ(desglose(), caso.desglose);
    }
}

// ---- Status cards ----------------------------------------------------------------------------------

TEST_F(ResumenDelDiaTest, laTarjetaDeCajaDiceSiEstaAbiertaYCuantoEfectivoHay) {
    // `titulo`, `linea`, `icono` and `color` are checked together, since the states share some of
    // them: loading and closed have the same line and icon and differ only in the title.
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        const char* titulo;
        const char* linea;
        const char* icono;
        QRgb color;
    };
    // Only a 404 says closed: a failed read is no state of the register (a cashier would open a second one). Without
    // an answer the device's own copy answers, so that is no failed read.
    const Caso casos[] = {
        {"cargando", FakeResponse::hang(), "Caja", "Abrila para empezar a vender", "lock", AppColors::muted},
        {"abierta con resumen", FakeResponse::json(200, caja(1234550)), "Caja abierta", "En efectivo: $ 12.345,50",
         "lock_open", AppColors::success},
        {"abierta sin resumen", FakeResponse::json(200, caja(std::nullopt)), "Caja abierta", "Sin datos del efectivo",
         "lock_open", AppColors::success},
        {"cerrada", FakeResponse::json(404, Json{{"message", "Sin caja"}}), "Caja cerrada",
         "Abrila para empezar a vender", "lock", AppColors::muted},
        {"falla", FakeResponse::json(500, Json{{"message", "Error"}}), "Caja", "No pudimos cargar la caja.",
         "point_of_sale", AppColors::muted},
        {"ilegible", FakeResponse::json(200, Json{{"id", 5}}), "Caja", "No pudimos cargar la caja.", "point_of_sale",
         AppColors::muted},
    };
    // An answer of 200 that cannot be read, with a number as "id", must look the same as a 500 and
    // not like a closed register.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.on("GET", "/caja/actual", caso.respuesta);
        backend.clearRequests();
        abrir(cajero());
        // As in the sales test, the hung case waits only for its request, because its loading
        // never ends.
        if (caso.respuesta.behaviour != FakeResponse::Behaviour::Hang)
            esperarDatos();
        else
            ASSERT_TRUE(esperarHasta([this] { return pedidos("/caja/actual") == 1; }));
        EXPECT_EQ(texto("tarjetaCaja", "titulo"), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(texto("tarjetaCaja", "linea"), QString::fromUtf8(caso.linea));
        EXPECT_EQ(icono("tarjetaCaja"), QString::fromLatin1(caso.icono));
        EXPECT_EQ(colorIcono("tarjetaCaja"), rgb(caso.color));
        // This card has no accent in any state, not even when the register is open and its icon is
        // coloured.
        EXPECT_FALSE(acento("tarjetaCaja").isValid());
    }
}

// What an earlier read gave keeps showing through a failed one; the failure shows only with nothing held.
TEST_F(ResumenDelDiaTest, laCajaYLasVentasLeidasSiguenTrasUnaLecturaFallida) {
    // Both reads succeed first, so that there is something held when the later ones fail.
    backend.on("GET", "/caja/actual", FakeResponse::json(200, caja(1234550)));
    backend.on(
        "GET", "/ventas/estadisticas",
        FakeResponse::json(200, estadisticas(periodo({{"total", 150000}, {"cantidad", 1}, {"efectivo", 150000}}))));
    abrir(duena());
    esperarDatos();
    // Asserted, not just expected: if the first values were not on screen, the second half of the
    // test would mean nothing.
    ASSERT_EQ(texto("tarjetaCaja", "titulo"), QStringLiteral("Caja abierta"));
    ASSERT_EQ(texto("panelVentas", "totalHoy"), QStringLiteral("$ 1.500"));

    backend.on("GET", "/caja/actual", FakeResponse::json(500, Json{{"message", "Error"}}));
    backend.on("GET", "/ventas/estadisticas", FakeResponse::json(500, Json{{"message", "Error"}}));
    backend.clearRequests();
    // The panel is still watching, so marking the providers stale makes them read again, now
    // against the 500 answers.
    c->container().invalidate(cajaControllerProvider);
    c->container().invalidate(ventasEstadisticasProvider);
    // Waits for the new requests before esperarDatos(). Otherwise it could find the providers
    // still settled from the first read and return before the failure.
    ASSERT_TRUE(esperarHasta([this] { return pedidos("/caja/actual") == 1 && pedidos("/ventas/estadisticas") == 1; }));
    esperarDatos();
    // Proves that the failure did arrive. Without this the old texts could be there just because
    // no second read had finished.
    ASSERT_TRUE(c->container().read(cajaControllerProvider).hasError());
    ASSERT_TRUE(c->container().read(ventasEstadisticasProvider).hasError());
    // Title, cash line and icon must all be kept; showing the failure line under the old title
    // would mix two states.
    EXPECT_EQ(texto("tarjetaCaja", "titulo"), QStringLiteral("Caja abierta"));
    EXPECT_EQ(texto("tarjetaCaja", "linea"), QStringLiteral("En efectivo: $ 12.345,50"));
    EXPECT_EQ(icono("tarjetaCaja"), QStringLiteral("lock_open"));
    EXPECT_EQ(texto("panelVentas", "totalHoy"), QStringLiteral("$ 1.500"));
    EXPECT_EQ(texto("panelVentas", "cantidadHoy"), QStringLiteral("1 venta"));
}

TEST_F(ResumenDelDiaTest, laTarjetaDeVacunasSeColoreaPorLasDosisAtrasadasYPorVencer) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QRgb color;
        bool conAcento;
        const char* titulo;
        const char* linea;
    };
    // Overdue doses decide the colour before upcoming ones: with one of each the card is in the
    // error colour. Title and line count separately, the title the upcoming and the line the
    // overdue. Only a card with something pending has an accent, so all in order and failure both
    // go without.
    const Caso casos[] = {
        {"3 por vencer", FakeResponse::json(200, dosis(3, 0)), AppColors::warning, true, "3 dosis por aplicar",
         "Ninguna atrasada"},
        {"2 atrasadas", FakeResponse::json(200, dosis(0, 2)), AppColors::error, true, "Sin vacunas próximas",
         "2 atrasadas"},
        {"una y una", FakeResponse::json(200, dosis(1, 1)), AppColors::error, true, "1 dosis por aplicar",
         "1 atrasada"},
        {"ninguna", FakeResponse::json(200, dosis(0, 0)), AppColors::success, false, "Sin vacunas próximas",
         "Ninguna atrasada"},
        {"falla", FakeResponse::json(500, Json{{"message", "Error"}}), AppColors::muted, false, "Vacunas",
         "No pudimos cargar las vacunas."},
        {"sin respuesta", FakeResponse::drop(), AppColors::muted, false, "Vacunas", "No pudimos cargar las vacunas."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.on("GET", "/veterinaria/vacunas", caso.respuesta);
        abrir(duena());
        // No case here hangs, so the full wait can be used for all of them.
        esperarDatos();
        EXPECT_EQ(texto("tarjetaVacunas", "titulo"), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(texto("tarjetaVacunas", "linea"), QString::fromUtf8(caso.linea));
        EXPECT_EQ(icono("tarjetaVacunas"), QStringLiteral("vaccines"));
        EXPECT_EQ(colorIcono("tarjetaVacunas"), rgb(caso.color));
        // When there is an accent it is the icon's colour. An invalid QColor stands for none,
        // which acento() keeps apart from a missing card.
        EXPECT_EQ(acento("tarjetaVacunas"), caso.conAcento ? rgb(caso.color) : QColor());
    }
}

TEST_F(ResumenDelDiaTest, laTarjetaDeAvisosSumaElStockAparteDeLosDemasAvisos) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        const char* tituloStock;
        const char* lineaStock;
        QRgb colorStock;
        const char* tituloAvisos;
        QRgb colorAvisos;
        std::optional<QRgb> acento;
    };
    // Quantities are added, not entries: 4 + 1 makes "5 productos" and the single notice of 2
    // makes "2 avisos". One stock notice at "alerta" is enough to turn the stock red; without any
    // it is a warning. The other notices are red whenever there are some, even at level "aviso".
    // The second case tells the accent apart: it follows the stock's warning colour, not the red
    // of the notices.
    const Caso casos[] = {
        {"stock 4 en alerta y 1, otro de 2",
         FakeResponse::json(200, avisos(Json::array({aviso("stock", "alerta", 4), aviso("stock", "aviso", 1),
                                                     aviso("presupuesto", "aviso", 2)}))),
         "5 productos para reponer", "Ver el informe de faltantes", AppColors::error, "2 avisos", AppColors::error,
         AppColors::error},
        {"un producto sin alerta y un cobro",
         FakeResponse::json(200, avisos(Json::array({aviso("stock", "aviso", 1), aviso("point", "alerta", 1)}))),
         "1 producto para reponer", "Ver el informe de faltantes", AppColors::warning, "1 aviso", AppColors::error,
         AppColors::warning},
        {"nada", FakeResponse::json(200, avisos(Json::array())), "Stock en orden", "Nada llegó a su mínimo",
         AppColors::success, "Sin otros avisos", AppColors::muted, std::nullopt},
        {"falla", FakeResponse::json(500, Json{{"message", "Error"}}), "Stock", "No pudimos cargar los avisos.",
         AppColors::muted, "Avisos", AppColors::muted, std::nullopt},
        {"ilegible", FakeResponse::json(200, Json{{"total", "34"}}), "Stock", "No pudimos cargar los avisos.",
         AppColors::muted, "Avisos", AppColors::muted, std::nullopt},
    };
    for (const Caso& caso : casos) {
        // The last two cases expect the same texts: a 200 whose "total" is a string and has no
        // list is treated as a failed read.
        SCOPED_TRACE(caso.nombre);
        backend.on("GET", "/notificaciones", caso.respuesta);
        abrir(cajero());
        esperarDatos();
        EXPECT_EQ(texto("bloqueStock", "titulo"), QString::fromUtf8(caso.tituloStock));
        EXPECT_EQ(texto("bloqueStock", "linea"), QString::fromUtf8(caso.lineaStock));
        EXPECT_EQ(colorIcono("bloqueStock"), rgb(caso.colorStock));
        EXPECT_EQ(texto("bloqueAvisos", "titulo"), QString::fromUtf8(caso.tituloAvisos));
        // This line is the same in all states, even on failure; the failure text goes only in the
        // stock block.
        EXPECT_EQ(texto("bloqueAvisos", "linea"), QStringLiteral("Notificaciones"));
        EXPECT_EQ(colorIcono("bloqueAvisos"), rgb(caso.colorAvisos));
        EXPECT_EQ(acento("tarjetaAvisos"), caso.acento ? rgb(*caso.acento) : QColor());
    }
}

TEST_F(ResumenDelDiaTest, cadaBloqueTocableAbreSuPaginaEncimaDeLaActual) {
    abrir(duena());
    esperarDatos();
    AppNavigator* nav = shell->navegador();
    // Kept for comparison: the same page on top after a tap means that nothing was opened.
    QWidget* inicio = nav->top();
    // The class of the page that a tap on `nombre` opens on top; empty when it opens nothing.
    auto abre = [&](const char* nombre) -> QString {
        // A missing block gives a marker, so it cannot be taken for one that opens nothing and
        // returns an empty string.
        QWidget* b = bloque(nombre);
        if (!b) return QStringLiteral("<sin bloque>");
        // The click is sent to this very widget, not to whichever child lies under the point.
        // Clicking the notices card thus tests the card and not the blocks inside it.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
        if (nav->top() == inicio) return {};
        // The class name is copied before pop(), after which the page may no longer exist.
        const QString clase = QString::fromLatin1(nav->top()->metaObject()->className());
        EXPECT_EQ(nav->depth(), 2);
        // Goes back so that the next call starts from the same page and the depth of 2 holds
        // again.
        nav->pop();
        procesarEventos();
        return clase;
    };
    // The expected name comes from the class itself, so renaming a page does not leave an old text
    // behind here.
    EXPECT_EQ(abre("botonNuevaVenta"), PosScreen::staticMetaObject.className());
    EXPECT_EQ(abre("tarjetaCaja"), CajaScreen::staticMetaObject.className());
    EXPECT_EQ(abre("tarjetaVacunas"), VacunasScreen::staticMetaObject.className());
    EXPECT_EQ(abre("bloqueStock"), StockFaltanteScreen::staticMetaObject.className());
    EXPECT_EQ(abre("bloqueAvisos"), NotificacionesScreen::staticMetaObject.className());
    // The notices card itself opens nothing, nor does the sales panel.
    EXPECT_EQ(abre("tarjetaAvisos"), QString());
    EXPECT_EQ(abre("panelVentas"), QString());
}

// ---- Layout ----------------------------------------------------------------------------------------

TEST_F(ResumenDelDiaTest, anchoLasFilasRepartenElAnchoYAngostoSeApilan) {
    // Gives -1 for a missing block, a width no real widget has.
    auto ancho = [this](const char* nombre) { return bloque(nombre) ? bloque(nombre)->width() : -1; };

    abrir(cajero());  // no vaccines: two cards, the notices twice as wide as the cash card
    esperarDatos();
    // One pixel of tolerance, because the width left for the cards need not divide evenly.
    EXPECT_NEAR(ancho("tarjetaAvisos"), 2 * ancho("tarjetaCaja"), 1);
    EXPECT_EQ(bloque("tarjetaAvisos")->y(), bloque("tarjetaCaja")->y());
    // The cards in a row share the height of the tallest, although the notices card holds two
    // blocks.
    EXPECT_EQ(bloque("tarjetaAvisos")->height(), bloque("tarjetaCaja")->height());

    abrir(duena());
    esperarDatos();
    EXPECT_NEAR(ancho("tarjetaVacunas"), ancho("tarjetaCaja"), 1);
    EXPECT_NEAR(ancho("tarjetaAvisos"), 2 * ancho("tarjetaCaja"), 1);
    // Panel and button share the row 3 to 2. Multiplying also enlarges the rounding, hence the
    // wider tolerance: 601 and 400 would give 1202 against 1200 and pass.
    EXPECT_NEAR(2 * ancho("panelVentas"), 3 * ancho("botonNuevaVenta"), 3);
    EXPECT_EQ(bloque("panelVentas")->height(), bloque("botonNuevaVenta")->height());

    abrir(cajero({QStringLiteral("ingresar_ventas")}));  // the button alone takes the whole row
    esperarDatos();
    EXPECT_EQ(ancho("botonNuevaVenta"), ancho("filaVentas"));
    // The two rows are equally wide, so the button fills the same width as the cards below it.
    EXPECT_EQ(ancho("filaVentas"), ancho("filaTarjetas"));

    abrir(duena(), false);  // narrow: everything stacked, full width
    esperarDatos();
    // The row of cards is the reference: the width each block must fill once stacked.
    const int todo = ancho("filaTarjetas");
    for (const char* b : {"panelVentas", "botonNuevaVenta", "tarjetaCaja", "tarjetaVacunas", "tarjetaAvisos"}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(ancho(b), todo);
    }
    // y() is relative to the parent, so the order is compared among the sales blocks and among the
    // cards, never between the two groups.
    EXPECT_LT(bloque("panelVentas")->y(), bloque("botonNuevaVenta")->y());
    EXPECT_LT(bloque("tarjetaCaja")->y(), bloque("tarjetaVacunas")->y());
    EXPECT_LT(bloque("tarjetaVacunas")->y(), bloque("tarjetaAvisos")->y());
}

}  // namespace
