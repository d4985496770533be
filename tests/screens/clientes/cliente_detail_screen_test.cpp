// The customer detail over the fake backend: what it says of a customer, its totals, its account and its sales,
// each block loading and failing on its own; who may edit and register payments; the payment itself, which
// cannot be sent twice while it runs and which reloads only the account, also after a failure that leaves unknown
// whether it was taken, whose retry keeps the payment's id.
#include "screens/clientes/cliente_detail_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/comun/pago_cta_cte_dialog.h"
#include "screens/comun/resumen_periodo_card.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/login/login_screen.h"
#include "screens/secciones.h"
#include "screens/ventas/detalle_fixture.h"
#include "screens/ventas/venta_detail_screen.h"
#include "support/id_enviado.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace cliente_detalle_test {
using detalle_test::cajero;
using detalle_test::DetalleTest;
using detalle_test::duena;
using detalle_test::venta;
using testing_support::esperarHasta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
namespace {

// All the routes hang from the same customer, c-1. A count for kCliente does not take in the
// longer paths that start with it: a test can expect one GET of kCliente while the account and the
// sales are read too.
const QString kCliente = QStringLiteral("/clientes/c-1");
const QString kCuenta = QStringLiteral("/clientes/c-1/cuenta-corriente");
const QString kEstadisticas = QStringLiteral("/clientes/c-1/estadisticas");
const QString kVentas = QStringLiteral("/clientes/c-1/ventas");
const QString kPagos = QStringLiteral("/clientes/c-1/pagos");

// Keys of `extra` replace those of `base` or are added to it, so a test names just what it
// changes: cliente({{"zona", "Norte"}}) keeps the id and name and gains a zone. `base` is a copy,
// so the caller's value is untouched.
Json conExtra(Json base, const Json& extra) {
    for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
    return base;
}

Json pagina(Json data) {
    // The size is taken before the move. Inside the braces, "data" is built before "total", so
    // reading the size there would measure an array already moved from.
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// The smallest customer the tests use: the optional data are left out, so a page built from it
// shows none of their rows unless a test adds them.
Json cliente(Json extra = Json::object()) {
    return conExtra(Json{{"id", "c-1"}, {"nombre", "Laura Benítez"}, {"condicion_iva", "consumidor_final"}}, extra);
}

// Amounts are whole cents: 150000 is shown as $1500.00. A null `limite` means that the account has
// no limit, which differs from a limit of 0. The movements travel inside the account as a first
// page of their own.
Json cuenta(qint64 saldo, Json limite = nullptr, Json movimientos = Json::array()) {
    return Json{{"saldo", saldo}, {"limite", std::move(limite)}, {"movimientos", pagina(std::move(movimientos))}};
}

// The sign of `monto` says which way the balance moves: a sale adds to it (200000) and a payment
// takes from it (-50000), which leaves the 150000 used as the usual balance.
Json movimiento(const char* id, const char* tipo, qint64 monto) {
    return Json{{"id", id}, {"tipo", tipo}, {"monto", monto}, {"created_at", "2025-03-04T15:00:00Z"}};
}

Json periodo(qint64 total, qint64 cantidad) { return Json{{"total", total}, {"cantidad", cantidad}}; }

// The three counts are chosen for the wording: 0 and 3 take the plural "ventas", 1 takes "venta".
Json estadisticas() { return Json{{"hoy", periodo(0, 0)}, {"mes", periodo(450000, 1)}, {"anio", periodo(1290000, 3)}}; }

// A cashier with the two permissions the page looks at: the first shows the edit action, the
// second the button that registers payments.
UserModel conTodo() { return cajero({"modificar_clientes", "actualizar_caja"}); }

// Sets up the fake backend, opens the page and waits until its blocks have settled. A test that
// needs a failure or a slow answer registers its route after rutas(), since a later registration
// for the same method and path takes the place of the earlier one.
class ClienteDetalle : public DetalleTest {
protected:
    // Answers just the four reads the page makes on loading. The payment has no default answer:
    // each test that sends one registers its own POST.
    void rutas(const Json& c = cliente(), const Json& cc = cuenta(150000, 200000), const Json& ventas = Json::array()) {
        backend.on("GET", kCliente, FakeResponse::json(200, c));
        backend.on("GET", kCuenta, FakeResponse::json(200, cc));
        backend.on("GET", kEstadisticas, FakeResponse::json(200, estadisticas()));
        backend.on("GET", kVentas, FakeResponse::json(200, pagina(ventas)));
    }
    ClienteDetailScreen* mostrar(const Json& c = cliente(), const Json& cc = cuenta(150000, 200000),
                                 const Json& ventas = Json::array(), std::optional<UserModel> u = conTodo()) {
        rutas(c, cc, ventas);
        return abrirCargado(std::move(u));
    }
    // Opens the page on the routes already registered, so a test can change one of them between
    // rutas() and this call. mostrar() does both steps for the tests that need no such change.
    ClienteDetailScreen* abrirCargado(std::optional<UserModel> u = conTodo()) {
        iniciar(std::move(u));
        // Forgets what starting the session asked for, so the requests recorded from here on
        // belong to the page.
        backend.clearRequests();
        auto* d = abrir(new ClienteDetailScreen(QStringLiteral("c-1")));
        // The panel covers the customer, and the three named widgets are the loading signs of the
        // other blocks. A block that ended in error counts as settled too, which lets the failure
        // tests use this same wait. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(esperarHasta([&] {
            return d->panel()->pagina() != AsyncPane::Pagina::cargando && !hijo(d, "cargandoCuenta") &&
                   !hijo(d, "cargandoHistorial") && !hijo(d, "cargandoEstadisticas");
        }));
        procesarEventos(10);
        return d;
    }
    // Null when no dialog is open or when the top one is of another class, so callers check it
    // before use.
    PagoCtaCteDialog* dialogo() const { return qobject_cast<PagoCtaCteDialog*>(dialogos()->superior()); }
    // "Registrar pago", the amount typed and "Registrar" pressed.
    void pagar(ClienteDetailScreen* d, const QString& monto) {
        // The button has to be visible and enabled for the press to open the dialog. The ASSERT
        // below leaves just this helper, not the test that called it; such a test goes on and
        // fails at its own waits.
        tocar(d->botonRegistrarPago());
        auto* dlg = dialogo();
        ASSERT_NE(dlg, nullptr);
        dlg->campoMonto()->lineEdit()->insert(monto);
        tocar(dlg->botonRegistrar());
    }
    // Titles of the rows whose class is exactly `clase`. Movements and sales share the base
    // FilaDeLista, so the class name from the meta-object tells the two lists apart; a subclass of
    // the one asked for would not match.
    static QStringList titulos(const QWidget* d, const char* clase) {
        QStringList r;
        for (const FilaDeLista* f : d->findChildren<FilaDeLista*>())
            if (QString::fromLatin1(f->metaObject()->className()) == QLatin1String(clase)) r << f->titulo();
        return r;
    }
};

TEST_F(ClienteDetalle, muestraElClienteSusTotalesSuCuentaYSusVentas) {
    // Every optional field is filled in, and the customer is inactive so that the chip appears
    // too. The second sale gives no total, so it shows the fixture's own, 450000, as $4500.00.
    auto* d = mostrar(
        cliente({{"condicion_iva", "responsable_inscripto"},
                 {"dni_cuit", "20-28123456-3"},
                 {"direccion", "Av. San Martín 1234"},
                 {"telefono", "3794 556677"},
                 {"email", "laura@correo.com.ar"},
                 {"zona", "Centro"},
                 {"porcentaje_descuento", 10},
                 {"activo", false}}),
        cuenta(150000, 200000, Json::array({movimiento("m-1", "venta", 200000), movimiento("m-2", "pago", -50000)})),
        Json::array({venta({{"id", "v-7"}, {"numero", 15}, {"total", 123450}}),
                     venta({{"id", "v-8"},
                            {"numero", 16},
                            {"estado", "anulada"},
                            {"point_cobro", Json{{"estado", "aprobado"}}}})}));
    EXPECT_EQ(d->barra()->titulo(), QStringLiteral("Detalle del cliente"));
    EXPECT_EQ(texto(d, "nombre"), QStringLiteral("Laura Benítez"));
    EXPECT_EQ(texto(d, "chipInactivo"), QStringLiteral("Inactivo"));
    EXPECT_EQ(texto(d, "condicionIva"), QStringLiteral("Condición IVA: Responsable Inscripto"));
    EXPECT_EQ(texto(d, "dniCuit"), QStringLiteral("DNI/CUIT: 20-28123456-3"));
    EXPECT_EQ(texto(d, "direccion"), QStringLiteral("Dirección: Av. San Martín 1234"));
    EXPECT_EQ(texto(d, "telefono"), QStringLiteral("Teléfono: 3794 556677"));
    EXPECT_EQ(texto(d, "email"), QStringLiteral("Email: laura@correo.com.ar"));
    EXPECT_EQ(texto(d, "zona"), QStringLiteral("Zona: Centro"));
    EXPECT_EQ(texto(d, "descuento"), QStringLiteral("Descuento: 10%"));

    EXPECT_EQ(texto(d, "tituloEstadisticas"), QStringLiteral("Total comprado"));
    QStringList tarjetas;
    for (const ResumenPeriodoCard* t : d->findChildren<ResumenPeriodoCard*>())
        tarjetas << texto(t, "etiqueta") + " " + texto(t, "total") + " " + texto(t, "cantidad");
    // The totals are joined with their label and count, so one comparison checks the order of the
    // cards, the cents (1290000 is $12900.00) and the singular for one sale.
    EXPECT_EQ(tarjetas,
              QStringList({"Hoy $0.00 0 ventas", "Este mes $4500.00 1 venta", "Este año $12900.00 3 ventas"}));

    EXPECT_EQ(texto(d, "tituloCuenta"), QStringLiteral("Cuenta corriente"));
    EXPECT_EQ(texto(d, "saldo"), QStringLiteral("Saldo: $1500.00"));
    // The colour is checked by the role stored in the label's property, not by its RGB value, so a
    // change of palette does not break the test. A balance of 150000 within a limit of 200000
    // takes the warning role.
    EXPECT_EQ(hijo<QLabel>(d, "saldo")->property(AppTheme::kPropiedadRol).toString(),
              AppTheme::nombreDeRol(AppTheme::Rol::textoDeAdvertencia));
    EXPECT_EQ(texto(d, "limite"), QStringLiteral("(límite $2000.00)"));
    EXPECT_EQ(titulos(d, "MovimientoCtaCteItem"), QStringList({"Venta a cuenta corriente", "Pago"}));

    EXPECT_EQ(texto(d, "tituloHistorial"), QStringLiteral("Historial de ventas"));
    EXPECT_EQ(titulos(d, "VentaHistorialItem"), QStringList({"Venta #15 · $1234.50", "Venta #16 · $4500.00"}));
    // The first line of the row gathers the payment method, the approved Point charge and the
    // voiding, in that order. Just the ending is compared, which leaves the start of the line
    // free.
    const auto ventas = d->findChildren<VentaHistorialItem*>();
    ASSERT_EQ(ventas.size(), 2);
    EXPECT_TRUE(
        ventas[1]->lineas().value(0).endsWith(QStringLiteral(" · Efectivo · Cobrada con Mercado Pago · Anulada")));
}

TEST_F(ClienteDetalle, loQueFaltaNoSeMuestra) {
    // Two kinds of absence are tried: keys that are not in the answer and a "dni_cuit" that comes
    // as an empty string. Both leave the row out. An unknown IVA code, instead, is shown as it
    // came, so that the datum is not lost.
    auto* d = mostrar(cliente({{"condicion_iva", "no_inscripto"}, {"dni_cuit", ""}}), cuenta(0));
    EXPECT_EQ(texto(d, "condicionIva"), QStringLiteral("Condición IVA: no_inscripto"));
    for (const char* nombre :
         {"chipInactivo", "dniCuit", "direccion", "telefono", "email", "zona", "descuento", "limite"})
        EXPECT_EQ(hijo(d, nombre), nullptr) << nombre;
    // A balance of zero is still a datum and keeps its label, unlike the missing limit. The empty
    // lists are replaced by a sentence each.
    EXPECT_EQ(texto(d, "saldo"), QStringLiteral("Saldo: $0.00"));
    EXPECT_EQ(texto(d, "sinMovimientos"), QStringLiteral("Todavía no tiene movimientos."));
    EXPECT_EQ(texto(d, "sinHistorial"), QStringLiteral("Todavía no tiene ventas."));
}

// The rule needs no page, so it is tried directly. Zero or less is success whatever the limit; a
// positive balance is a warning up to and including the limit (100000 of 100000) and an error one
// cent above it (100001). A limit of 0 is a real limit: a balance of 1 is an error with it and
// just a warning with none.
TEST(ColorDelSaldo, PorElLimite) {
    const struct {
        qint64 saldo;
        std::optional<qint64> limite;
        AppTheme::Rol rol;
    } casos[] = {
        {0, std::nullopt, AppTheme::Rol::textoDeExito},
        {-5, std::nullopt, AppTheme::Rol::textoDeExito},
        {-5, 0, AppTheme::Rol::textoDeExito},
        {1, std::nullopt, AppTheme::Rol::textoDeAdvertencia},
        {100000, 100000, AppTheme::Rol::textoDeAdvertencia},
        {100001, 100000, AppTheme::Rol::textoDeError},
        {1, 0, AppTheme::Rol::textoDeError},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.saldo);
        EXPECT_EQ(DetalleConCuenta::rolDeSaldo(caso.saldo, caso.limite), caso.rol);
    }
}

// Each of the three secondary reads fails in turn while the other two succeed. The customer's own
// read is not among the cases because its failure takes the whole page, as the next test shows.
TEST_F(ClienteDetalle, cadaBloqueFallaPorSuCuenta) {
    struct Caso {
        const char* nombre;
        QString ruta;
        const char* error;
        const char* prefijo;
    };
    const Caso casos[] = {
        {"estadísticas", kEstadisticas, "errorEstadisticas", "Error al cargar estadísticas: "},
        {"cuenta", kCuenta, "errorCuenta", "Error al cargar cuenta corriente: "},
        {"ventas", kVentas, "errorHistorial", "Error al cargar ventas: "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The failing route of the previous case has to go, or two blocks would fail in the next
        // one. rutas() then restores the four good answers before one of them is replaced.
        backend.clearRoutes();
        rutas();
        backend.on("GET", caso.ruta, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
        auto* d = abrirCargado();
        auto* error = hijo<EstadoVacio>(d, caso.error);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(texto(error, "titulo").startsWith(QString::fromUtf8(caso.prefijo)))
            << texto(error, "titulo").toStdString();
        EXPECT_EQ(texto(d, "nombre"), QStringLiteral("Laura Benítez"));
        for (const Caso& otro : casos)
            if (otro.ruta != caso.ruta) EXPECT_EQ(hijo(d, otro.error), nullptr) << otro.error;
        // The comparisons run in both directions: the block that failed shows none of its content,
        // and those that did not fail show theirs. In particular, a history that could not be read
        // must not pass for an empty one.
        EXPECT_EQ(d->findChildren<ResumenPeriodoCard*>().size(), caso.ruta == kEstadisticas ? 0 : 3);
        EXPECT_EQ(hijo(d, "saldo") == nullptr, caso.ruta == kCuenta);
        EXPECT_EQ(hijo(d, "sinHistorial") == nullptr, caso.ruta == kVentas);
    }
}

// The other three routes answer well, yet the page still goes to its error state: without the
// customer there is nothing to hang the blocks from.
TEST_F(ClienteDetalle, siNoCargaElClienteLoDice) {
    rutas();
    backend.on("GET", kCliente, FakeResponse::json(404, Json{{"message", "No existe"}}));
    auto* d = abrirCargado();
    EXPECT_EQ(d->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_TRUE(d->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
    tocar(d->accionEditar());  // nothing loaded: nothing to edit
    EXPECT_EQ(tope<ClienteDetailScreen>(), d);
}

// Each permission opens one action and not the other, so the two middle cases would catch the
// conditions being swapped. The owner has both actions without listing any permission.
TEST_F(ClienteDetalle, quienPuedeEditarYQuienRegistrarPagos) {
    const struct {
        const char* nombre;
        std::optional<UserModel> usuario;
        bool editar;
        bool pagar;
    } casos[] = {
        {"sin permisos", cajero({"consultar_ventas"}), false, false},
        {"modifica clientes", cajero({"modificar_clientes"}), true, false},
        {"actualiza la caja", cajero({"actualizar_caja"}), false, true},
        {"dueña", duena(), true, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The page is opened anew for each user. isVisible() is true just when the ancestors are
        // shown as well, which is why the page has to be open and loaded before asking.
        auto* d = mostrar(cliente(), cuenta(0), Json::array(), caso.usuario);
        EXPECT_EQ(d->accionEditar()->isVisible(), caso.editar);
        EXPECT_EQ(d->botonRegistrarPago()->isVisible(), caso.pagar);
    }
}

// The form edits the credit limit, which the account carries: back on the page, both are read again, and the
// limit and the balance's colour are the new ones.
TEST_F(ClienteDetalle, editarAbreElFormularioYAlVolverReleeElClienteYSuCuenta) {
    auto* d = mostrar(cliente({{"zona", "Centro"}}), cuenta(150000, 200000));
    EXPECT_EQ(texto(d, "limite"), QStringLiteral("(límite $2000.00)"));
    tocar(d->accionEditar());
    auto* form = tope<ClienteFormScreen>();
    ASSERT_NE(form, nullptr);
    // The new answers are set while the form is on top, and the requests are cleared after it
    // opened, so what is counted later was asked for on coming back. The form is closed without
    // saving: it is the return that triggers the reading, not a save.
    backend.on("GET", kCliente,
               FakeResponse::json(200, cliente({{"zona", "Norte"}, {"limite_cuenta_corriente", 100000}})));
    backend.on("GET", kCuenta, FakeResponse::json(200, cuenta(150000, 100000)));
    backend.clearRequests();
    nav()->remove(form);
    // The two answers arrive on their own, in either order, so each is waited for by what it
    // changes on the page. The same balance of 150000 now exceeds the limit of 100000 and turns
    // from warning to error.
    ASSERT_TRUE(esperarHasta([&] { return texto(d, "zona") == QStringLiteral("Zona: Norte"); }));
    ASSERT_TRUE(esperarHasta([&] { return texto(d, "limite") == QStringLiteral("(límite $1000.00)"); }));
    EXPECT_EQ(hijo<QLabel>(d, "saldo")->property(AppTheme::kPropiedadRol).toString(),
              AppTheme::nombreDeRol(AppTheme::Rol::textoDeError));
    EXPECT_EQ(backend.requestsTo("GET", kCliente).size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", kCuenta).size(), 1);
}

// The id travels from the row to the page that opens; the number and the other data of the sale
// play no part in it.
TEST_F(ClienteDetalle, unaVentaAbreSuDetalle) {
    auto* d = mostrar(cliente(), cuenta(0), Json::array({venta({{"id", "v-7"}})}));
    const auto filas = d->findChildren<VentaHistorialItem*>();
    ASSERT_EQ(filas.size(), 1);
    tocar(filas[0]);
    auto* venta = tope<VentaDetailScreen>();
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(venta->ventaId(), QStringLiteral("v-7"));
}

// A sale opened from the history may be voided there, or the account paid elsewhere meanwhile: back on the
// customer, the page reads again everything it shows.
TEST_F(ClienteDetalle, alVolverDeUnaVentaReleeTodoLoQueMuestra) {
    auto* d = mostrar(cliente(), cuenta(150000), Json::array({venta({{"id", "v-7"}})}));
    tocar(d->findChildren<VentaHistorialItem*>().value(0));
    auto* venta = tope<VentaDetailScreen>();
    ASSERT_NE(venta, nullptr);
    // The balance is the one value that changes, so its label tells when the new account has been
    // read. The account needs no count of its own for that reason; the other three blocks would
    // look the same and are checked by their requests.
    backend.on("GET", kCuenta, FakeResponse::json(200, cuenta(0)));
    backend.clearRequests();
    nav()->remove(venta);
    ASSERT_TRUE(esperarHasta([&] { return texto(d, "saldo") == QStringLiteral("Saldo: $0.00"); }));
    for (const QString& ruta : {kCliente, kEstadisticas, kVentas})
        EXPECT_EQ(backend.requestsTo("GET", ruta).size(), 1) << ruta.toStdString();
}

TEST_F(ClienteDetalle, elPagoVaAlBackendYSoloSeRecargaLaCuenta) {
    auto* d = mostrar(cliente(), cuenta(150000, nullptr));
    backend.clearRequests();
    // The account changes inside the handler, as it would in a real backend: a reading made before
    // the payment arrives still gives 150000, and just one made after it gives 148765. The test
    // would fail if the page reloaded the account too early.
    backend.on("POST", kPagos, [&](const FakeRequest&) {
        backend.on("GET", kCuenta,
                   FakeResponse::json(200, cuenta(148765, nullptr, Json::array({movimiento("m-3", "pago", -1235)}))));
        return FakeResponse::json(200, Json{{"saldo", 148765}});
    });
    // The comma is the decimal sign and the third decimal is rounded: 12,345 is 1234.5 cents, sent
    // as 1235. The balance goes from 150000 to 148765, shown as $1487.65.
    pagar(d, QStringLiteral("12,345"));
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Pago registrado"); }));
    ASSERT_TRUE(esperarHasta([&] { return texto(d, "saldo") == QStringLiteral("Saldo: $1487.65"); }));
    const auto pedidos = backend.requestsTo("POST", kPagos);
    ASSERT_EQ(pedidos.size(), 1);
    const Json cuerpo = pedidos[0].json();
    QStringList claves;
    for (auto it = cuerpo.begin(); it != cuerpo.end(); ++it) claves << QString::fromStdString(it.key());
    // The keys are compared as a list, so an extra or a missing one fails, and so does a change in
    // their order. The note was not typed and goes as null, not as an empty string.
    EXPECT_EQ(claves, QStringList({"id", "monto", "forma_pago", "nota", "device_id"}));
    EXPECT_FALSE(testing_support::idEnviado(cuerpo).isEmpty());
    EXPECT_EQ(cuerpo["monto"], 1235);
    EXPECT_EQ(cuerpo["forma_pago"], "efectivo");
    EXPECT_TRUE(cuerpo["nota"].is_null());
    EXPECT_TRUE(cuerpo["device_id"].is_string() && !cuerpo["device_id"].get<std::string>().empty());
    // The statistics and the sales do not depend on payments, and neither do the customer's data,
    // so the page asks again for the account alone, and once.
    EXPECT_EQ(backend.requestsTo("GET", kCuenta).size(), 1);
    EXPECT_TRUE(backend.requestsTo("GET", kEstadisticas).isEmpty());
    EXPECT_TRUE(backend.requestsTo("GET", kVentas).isEmpty());
    EXPECT_TRUE(backend.requestsTo("GET", kCliente).isEmpty());
    EXPECT_FALSE(d->ocupado());
}

// A refusal says why and leaves the account; a failure that may have taken the payment (no answer, or a 2xx that
// cannot be read) reads the account again and tells the person to check the balance before trying again.
TEST_F(ClienteDetalle, unPagoFallidoLoDiceYRecargaSoloSiPudoQuedarRegistrado) {
    const QString incierto =
        QStringLiteral("No sabemos si el pago quedó registrado: revisá el saldo antes de intentar de nuevo.");
    // An error status with its answer complete, be it 422 or 500, is taken as not registered, and
    // its message is shown. The last four leave the doubt: no answer, headers 201 with the body
    // cut, JSON cut short, and valid JSON whose balance is a string and not a number.
    const struct {
        const char* nombre;
        FakeResponse respuesta;
        QString snack;
        int recargas;
    } casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "La caja está cerrada"}}),
         QStringLiteral("No se pudo registrar: La caja está cerrada"), 0},
        {"500", FakeResponse::json(500, Json{{"message", "Server Error"}}),
         QStringLiteral("No se pudo registrar: Server Error"), 0},
        {"sin respuesta", FakeResponse::drop(), incierto, 1},
        {"cortada a medias", FakeResponse::headersThenDrop(201), incierto, 1},
        {"cuerpo ilegible", FakeResponse::bytes(201, "{\"saldo\": 14", "application/json"), incierto, 1},
        {"saldo que no es un número", FakeResponse::json(201, Json{{"saldo", "140000"}}), incierto, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = mostrar(cliente(), cuenta(150000));
        backend.on("POST", kPagos, caso.respuesta);
        backend.clearRequests();
        pagar(d, QStringLiteral("100"));
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.snack);
        // A reload is first waited for and then counted. The short pause after it gives a second
        // reload, or one that should not happen in the cases with 0, the time to reach the backend
        // before the count.
        if (caso.recargas > 0) EXPECT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", kCuenta).isEmpty(); }));
        procesarEventos(10);
        EXPECT_EQ(backend.requestsTo("GET", kCuenta).size(), caso.recargas);
        EXPECT_TRUE(backend.requestsTo("GET", kEstadisticas).isEmpty());
        EXPECT_FALSE(d->ocupado());
        EXPECT_TRUE(d->botonRegistrarPago()->isEnabled());
    }
}

// A payment whose answer was lost keeps its id while the page could not show the account read again after it: the
// same payment then is its retry, with the same id, so a backend that took the first takes it once; another amount is
// another payment. Once the account read after it is shown, the person has seen what was taken: the same payment is
// a new one. A payment answered is done, and the next one is new too.
TEST_F(ClienteDetalle, unPagoInciertoConservaSuIdSoloHastaQueSeVeElSaldoReleido) {
    const QString incierto =
        QStringLiteral("No sabemos si el pago quedó registrado: revisá el saldo antes de intentar de nuevo.");
    auto* d = mostrar(cliente(), cuenta(150000));
    // Pays `monto`, and waits for the `pedidos`-th request to end with `aviso`.
    const auto intentar = [&](const QString& monto, int pedidos, const QString& aviso) {
        pagar(d, monto);
        EXPECT_TRUE(esperarHasta([&] {
            return backend.requestsTo("POST", kPagos).size() == pedidos && !d->ocupado() && snack() == aviso;
        })) << pedidos;
    };
    backend.clearRequests();
    backend.on("POST", kPagos, FakeResponse::drop());
    // With the account failing as well, the person has no balance to look at, and the page says so
    // with a message of its own, kSaldoIlegible, in place of the one that asks to check the
    // balance.
    backend.on("GET", kCuenta, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    intentar(QStringLiteral("100"), 1, DetalleConCuenta::kSaldoIlegible);
    EXPECT_NE(hijo(d, "errorCuenta"), nullptr);
    intentar(QStringLiteral("100"), 2, DetalleConCuenta::kSaldoIlegible);  // the retry
    intentar(QStringLiteral("50"), 3, DetalleConCuenta::kSaldoIlegible);   // another payment

    backend.on("GET", kCuenta, FakeResponse::json(200, cuenta(145000)));
    intentar(QStringLiteral("50"), 4, incierto);  // its retry; then the account read after it is shown
    // This wait decides the meaning of the fifth attempt: before the balance is shown, another 50
    // would still be the retry of the fourth; after it, it is a new payment. The 145000 stands for
    // an account in which 50 pesos were taken once.
    EXPECT_TRUE(esperarHasta([&] { return texto(d, "saldo") == QStringLiteral("Saldo: $1450.00"); }));
    backend.on("POST", kPagos, FakeResponse::json(200, Json{{"saldo", 140000}}));
    intentar(QStringLiteral("50"), 5, QStringLiteral("Pago registrado"));  // seen: a new payment
    procesarEventos(10);
    intentar(QStringLiteral("50"), 6, QStringLiteral("Pago registrado"));  // answered: a new payment

    QStringList ids;
    for (const auto& r : backend.requestsTo("POST", kPagos)) ids << testing_support::idEnviado(r.json());
    ASSERT_EQ(ids.size(), 6);
    // An empty id would make the equalities below hold for nothing. The sends then pair up as
    // first with second and third with fourth, while the fifth and the sixth each bring a new id.
    ASSERT_FALSE(ids[0].isEmpty());
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_NE(ids[2], ids[0]);
    EXPECT_EQ(ids[3], ids[2]);
    EXPECT_NE(ids[4], ids[2]);
    EXPECT_NE(ids[5], ids[4]);
}

// A second payment while the first is under way would be another action, recorded on its own.
TEST_F(ClienteDetalle, noSePuedeMandarOtroPagoMientrasCorreElPrimero) {
    auto* d = mostrar(cliente(), cuenta(150000));
    // The request stays open without an answer until the connections are closed further down,
    // which keeps the page busy for as long as the test needs.
    backend.on("POST", kPagos, FakeResponse::hang());
    pagar(d, QStringLiteral("100"));
    ASSERT_TRUE(backend.waitForRequests(1));
    // The readings made on loading are requests too, so the payment is waited for by its own
    // route.
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", kPagos).isEmpty(); }));
    EXPECT_TRUE(d->ocupado());
    EXPECT_FALSE(d->botonRegistrarPago()->isEnabled());
    // The disabled button would stop a click, so the method is called directly: it has to refuse
    // by itself while a payment runs, without even opening the dialog.
    d->registrarPago();  // a press that reaches it all the same
    procesarEventos(10);
    EXPECT_EQ(dialogos()->abiertos(), 0);

    // Cutting the connection counts as an answer lost, hence the message of doubt. The page does
    // not send the payment again by itself, and the button comes back for the person to decide.
    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_TRUE(snack().startsWith(QStringLiteral("No sabemos si el pago quedó registrado")));
    EXPECT_EQ(backend.requestsTo("POST", kPagos).size(), 1);
    EXPECT_TRUE(d->botonRegistrarPago()->isEnabled());
}

// abrirCargado() cannot be used here: it waits for the account to stop loading, and this one does
// not answer. The customer's data are enough for the page to show and for the payment button to
// work.
TEST_F(ClienteDetalle, antesDeQueCargueLaCuentaElSaldoEsCero) {
    rutas();
    backend.on("GET", kCuenta, FakeResponse::hang());
    iniciar(conTodo());
    auto* d = abrir(new ClienteDetailScreen(QStringLiteral("c-1")));
    ASSERT_TRUE(esperarHasta([&] { return d->panel()->pagina() == AsyncPane::Pagina::datos; }));
    EXPECT_NE(hijo(d, "cargandoCuenta"), nullptr);
    tocar(d->botonRegistrarPago());
    auto* dlg = dialogo();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->saldo(), 0);
    // Any positive amount is above a balance of 0, so 1 peso is refused in the dialog itself,
    // which stays open with its error and sends nothing.
    dlg->campoMonto()->lineEdit()->insert(QStringLiteral("1"));
    tocar(dlg->botonRegistrar());
    EXPECT_EQ(dlg->etiquetaError()->text(), PagoCtaCteDialog::kSuperaElSaldo);
    backend.closeAllConnections();
}

TEST_F(ClienteDetalle, elPagoTerminaAunqueLaPaginaSeCierre) {
    auto* d = mostrar(cliente(), cuenta(150000));
    backend.on("POST", kPagos, [&](const FakeRequest&) {
        // Removing the page inside the handler puts the closing exactly between the sending and
        // the answer. `d` must not be used from here on, and so the rest of the test looks at the
        // backend and the providers.
        nav()->remove(d);  // the user goes back while the request is on its way
        return FakeResponse::json(200, Json{{"saldo", 140000}});
    });
    backend.clearRequests();
    pagar(d, QStringLiteral("100"));
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", kPagos).isEmpty(); }));
    procesarEventos(50);
    // With its page gone, the result is not announced over whatever page the user has gone back
    // to.
    EXPECT_EQ(snack(), QString());
    // The account was marked stale all the same: the next reader gets it anew (read until the answer was taken).
    EXPECT_TRUE(esperarHasta([&] {
        (void)c->container().read(clienteCuentaCorrienteProvider(QStringLiteral("c-1")));
        return backend.requestsTo("GET", kCuenta).size() == 1;
    }));
    procesarEventos(10);
    EXPECT_EQ(backend.requestsTo("GET", kCuenta).size(), 1);
}

TEST_F(ClienteDetalle, alCerrarLaSesionVuelveAlIngreso) {
    mostrar();
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
    // A depth of 1 means that the login took the place of the whole stack: going back from it
    // cannot reach the customer's data.
    EXPECT_EQ(nav()->depth(), 1);
}

TEST_F(ClienteDetalle, elRegistroAbreElDetalleConElIdDelDueno) {
    rutas();
    iniciar(conTodo());
    // The page is made by the registry and not pushed on the navigator, so no one else owns it and
    // the unique_ptr deletes it. The cast checks that a DetalleDeCliente destination gives this
    // class of page.
    std::unique_ptr<QWidget> pagina(crearPagina(DetalleDeCliente{QStringLiteral("c-1")}));
    auto* d = qobject_cast<ClienteDetailScreen*>(pagina.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->clienteId(), QStringLiteral("c-1"));
}

}  // namespace
}  // namespace cliente_detalle_test
