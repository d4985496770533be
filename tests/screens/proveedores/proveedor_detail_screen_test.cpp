// The supplier detail: where it differs from the customer's (its data lines, no totals, no limit, its own
// permission for both actions, its payments path, the purchases history) and what it shares (the account, the
// payment, the signed-out rule).
#include "screens/proveedores/proveedor_detail_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/compra_list_item.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/comun/pago_cta_cte_dialog.h"
#include "screens/comun/resumen_periodo_card.h"
#include "screens/login/login_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/ventas/detalle_fixture.h"
#include "support/id_enviado.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace proveedor_detalle_test {
using detalle_test::cajero;
using detalle_test::DetalleTest;
using detalle_test::duena;
using detalle_test::venta;
using testing_support::esperarHasta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
namespace {

// The four paths share one supplier id, which abrirCargado also gives the screen. Keeping the
// account, purchases and payments paths apart lets the tests tell which part was read again.
const QString kProveedor = QStringLiteral("/proveedores/p-1");
const QString kCuenta = QStringLiteral("/proveedores/p-1/cuenta-corriente");
const QString kCompras = QStringLiteral("/proveedores/p-1/compras");
const QString kPagos = QStringLiteral("/proveedores/p-1/pagos");

Json paginaDe(Json data) {
    // Taken before the move below, which empties data; otherwise total would not match the rows
    // sent.
    const auto n = data.size();
    return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// Starts from the two fields the tests rely on, and extra then adds keys or overwrites them:
// passing {"nombre", ...} replaces the default name. Without extra there are no contact lines and
// no activo flag in the answer.
Json proveedor(Json extra = Json::object()) {
    Json p{{"id", "p-1"}, {"nombre", "Distribuidora Norte"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return p;
}

// The balance is in hundredths: 250000 is shown as "$2500.00". The movements travel inside it as a
// page of their own, with the same wrapping as the purchases.
Json cuentaDe(qint64 saldo, Json movimientos = Json::array()) {
    return Json{{"saldo", saldo}, {"movimientos", paginaDe(std::move(movimientos))}};
}

// A purchase on account by default. Keys in extra are laid over these, which is how a test adds an
// invoice number or marks the purchase as "anulada".
Json compra(const char* id, qint64 total, Json extra = Json::object()) {
    Json c{{"id", id},
           {"total", total},
           {"forma_pago", "cuenta_corriente"},
           {"created_at", "2025-03-04T12:00:00Z"},
           {"proveedor", Json{{"nombre", "Distribuidora Norte"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    return c;
}

// Holds a single permission, so whatever the page allows this user comes from
// "modificar_proveedores" and not from a wider role.
UserModel conProveedores() { return cajero({"modificar_proveedores"}); }

// Opens the supplier page over three separately answered reads: supplier, account and purchases.
// mostrar sets successful answers for all of them and then opens the page; abrirCargado expects
// the routes to be in place already, which suits tests that need one of them to fail or a
// particular window width.
class ProveedorDetalle : public DetalleTest {
protected:
    ProveedorDetailScreen* mostrar(const Json& p = proveedor(), const Json& cc = cuentaDe(250000),
                                   const Json& compras = Json::array(), std::optional<UserModel> u = conProveedores()) {
        backend.on("GET", kProveedor, FakeResponse::json(200, p));
        backend.on("GET", kCuenta, FakeResponse::json(200, cc));
        backend.on("GET", kCompras, FakeResponse::json(200, paginaDe(compras)));
        return abrirCargado(std::move(u));
    }
    ProveedorDetailScreen* abrirCargado(std::optional<UserModel> u = conProveedores(), int ancho = 1280) {
        iniciar(std::move(u), ancho);
        // Requests made while the session starts are dropped here, so later counts begin with the
        // page's own reads.
        backend.clearRequests();
        auto* d = abrir(new ProveedorDetailScreen(QStringLiteral("p-1")));
        // The page's three parts finish loading independently, so leaving the main loading page is
        // not enough: the account and history placeholders must be gone too. A part that ends in
        // an error also satisfies this wait.
        EXPECT_TRUE(esperarHasta([&] {
            return d->panel()->pagina() != AsyncPane::Pagina::cargando && !hijo(d, "cargandoCuenta") &&
                   !hijo(d, "cargandoHistorial");
        }));
        procesarEventos(10);
        return d;
    }
};

TEST_F(ProveedorDetalle, muestraSusDatosSuCuentaYSusCompras) {
    auto* d = mostrar(
        proveedor({{"cuit", "30-71234567-9"},
                   {"contacto", "Jorge Ríos"},
                   {"direccion", "Ruta 12 km 5"},
                   {"telefono", "3794 112233"},
                   {"email", "ventas@norte.com.ar"},
                   {"activo", false}}),
        cuentaDe(250000,
                 Json::array({Json{
                     {"id", "m-1"}, {"tipo", "compra"}, {"monto", 250000}, {"created_at", "2025-03-04T12:00:00Z"}}})),
        Json::array({compra("c-1", 250000, {{"numero_factura", "0001-00000077"}}),
                     compra("c-2", 99000, {{"estado", "anulada"}})}));
    EXPECT_EQ(d->barra()->titulo(), QStringLiteral("Detalle del proveedor"));
    EXPECT_EQ(texto(d, "nombre"), QStringLiteral("Distribuidora Norte"));
    EXPECT_EQ(texto(d, "chipInactivo"), QStringLiteral("Inactivo"));
    EXPECT_EQ(texto(d, "cuit"), QStringLiteral("CUIT: 30-71234567-9"));
    EXPECT_EQ(texto(d, "contacto"), QStringLiteral("Contacto: Jorge Ríos"));
    EXPECT_EQ(texto(d, "direccion"), QStringLiteral("Dirección: Ruta 12 km 5"));
    EXPECT_EQ(texto(d, "telefono"), QStringLiteral("Teléfono: 3794 112233"));
    EXPECT_EQ(texto(d, "email"), QStringLiteral("Email: ventas@norte.com.ar"));
    for (const char* nombre : {"condicionIva", "tituloEstadisticas", "limite"})
        EXPECT_EQ(hijo(d, nombre), nullptr) << nombre;
    // Looked up by type as well as by name, so a period summary would be caught whatever object
    // name it had.
    EXPECT_TRUE(d->findChildren<ResumenPeriodoCard*>().isEmpty());

    EXPECT_EQ(texto(d, "saldo"), QStringLiteral("Saldo: $2500.00"));
    // The colour is checked through the style role stored as a property, not by reading pixels. A
    // positive balance carries the warning role; sinNadaQueMostrar covers the negative one, which
    // carries the success role.
    EXPECT_EQ(hijo<QLabel>(d, "saldo")->property(AppTheme::kPropiedadRol).toString(),
              AppTheme::nombreDeRol(AppTheme::Rol::textoDeAdvertencia));
    const auto movimientos = d->findChildren<MovimientoCtaCteItem*>();
    ASSERT_EQ(movimientos.size(), 1);
    EXPECT_EQ(movimientos[0]->titulo(), QStringLiteral("Ajuste"));

    EXPECT_EQ(texto(d, "tituloHistorial"), QStringLiteral("Historial de compras"));
    const auto compras = d->findChildren<CompraListItem*>();
    ASSERT_EQ(compras.size(), 2);
    // Only the end of the line is compared, leaving out what comes before the payment method.
    // value(0) gives an empty string if there are no lines, so the check fails instead of reading
    // out of range.
    EXPECT_TRUE(compras[0]->lineas().value(0).endsWith(QStringLiteral(" · Cuenta corriente · Fact. 0001-00000077")));
    EXPECT_NE(compras[1]->findChild<QLabel*>(QStringLiteral("anulada")), nullptr);
}

// The name takes its row up to its width on one line, with "Inactivo" right after it; only a name wider than the
// row wraps, and the chip stays inside the row.
TEST_F(ProveedorDetalle, elNombreOcupaSuFilaAntesDeDoblarse) {
    struct Caso {
        const char* nombre;
        int ancho;
        bool enUnaLinea;
    };
    // The short name is tried at both widths to show that the narrower window alone does not make
    // it wrap; the long one wraps at 800 because of its own length.
    const Caso casos[] = {
        {"Distribuidora Norte S.R.L.", 1280, true},
        {"Distribuidora Norte S.R.L.", 800, true},
        {"Distribuidora de Alimentos Balanceados, Accesorios y Farmacia Veterinaria del Nordeste S.R.L.", 800, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(c.ancho));
        backend.on("GET", kProveedor, FakeResponse::json(200, proveedor({{"nombre", c.nombre}, {"activo", false}})));
        backend.on("GET", kCuenta, FakeResponse::json(200, cuentaDe(0)));
        backend.on("GET", kCompras, FakeResponse::json(200, paginaDe(Json::array())));
        auto* d = abrirCargado(conProveedores(), c.ancho);
        auto* nombre = hijo<QLabel>(d, "nombre");
        auto* chip = hijo<QLabel>(d, "chipInactivo");
        ASSERT_TRUE(nombre && chip);
        const QWidget* bloque = nombre->parentWidget();
        // Both rectangles are mapped to the name's parent widget, since positions taken from
        // different parents could not be compared.
        const QRect n(nombre->mapTo(bloque, QPoint()), nombre->size());
        const QRect ch(chip->mapTo(bloque, QPoint()), chip->size());
        // One line of text is less than two line spacings high. Measuring with the label's own
        // font avoids a fixed pixel height and still leaves room for margins below a second line.
        EXPECT_EQ(nombre->height() < 2 * QFontMetrics(nombre->font()).lineSpacing(), c.enUnaLinea) << nombre->height();
        // QRect::right() is left + width - 1, hence the extra - 1. A name at 0 with width 100 has
        // right() 99, so a chip starting at 110 is 110 - 99 - 1 = 10 away.
        EXPECT_EQ(ch.left() - n.right() - 1, Espacio::m);
        EXPECT_LE(ch.right(), bloque->contentsRect().right());
    }
}

TEST_F(ProveedorDetalle, sinNadaQueMostrar) {
    auto* d = mostrar(proveedor(), cuentaDe(-1000));
    for (const char* nombre : {"chipInactivo", "cuit", "contacto", "direccion", "telefono", "email"})
        EXPECT_EQ(hijo(d, nombre), nullptr) << nombre;
    // -1000 hundredths is -10.00, and the minus sign goes after the currency symbol.
    EXPECT_EQ(texto(d, "saldo"), QStringLiteral("Saldo: $-10.00"));
    EXPECT_EQ(hijo<QLabel>(d, "saldo")->property(AppTheme::kPropiedadRol).toString(),
              AppTheme::nombreDeRol(AppTheme::Rol::textoDeExito));
    EXPECT_EQ(texto(d, "sinMovimientos"), QStringLiteral("Todavía no tiene movimientos."));
    EXPECT_EQ(texto(d, "sinHistorial"), QStringLiteral("Todavía no tiene compras."));
}

// Only the purchases read fails. The error must stay within the history section, so the balance is
// still expected to show, here as $0.00.
TEST_F(ProveedorDetalle, lasComprasQueNoCarganLoDicen) {
    backend.on("GET", kCompras, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    backend.on("GET", kProveedor, FakeResponse::json(200, proveedor()));
    backend.on("GET", kCuenta, FakeResponse::json(200, cuentaDe(0)));
    auto* d = abrirCargado();
    auto* error = hijo<EstadoVacio>(d, "errorHistorial");
    ASSERT_NE(error, nullptr);
    // The title is searched for inside the error widget, not in the whole page, and only its fixed
    // prefix is compared because the rest depends on the failure.
    EXPECT_TRUE(texto(error, "titulo").startsWith(QStringLiteral("Error al cargar compras: ")));
    EXPECT_EQ(texto(d, "saldo"), QStringLiteral("Saldo: $0.00"));
}

// Both buttons follow the same permission. The first user holds the cash and customer permissions
// together, so this would fail if either of them were enough to edit or to pay.
TEST_F(ProveedorDetalle, unPermisoParaEditarYParaPagar) {
    const struct {
        const char* nombre;
        std::optional<UserModel> usuario;
        bool acciones;
    } casos[] = {
        {"caja y clientes no alcanzan", cajero({"actualizar_caja", "modificar_clientes"}), false},
        {"modifica proveedores", conProveedores(), true},
        {"dueña", duena(), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* d = mostrar(proveedor(), cuentaDe(0), Json::array(), caso.usuario);
        EXPECT_EQ(d->accionEditar()->isVisible(), caso.acciones);
        EXPECT_EQ(d->botonRegistrarPago()->isVisible(), caso.acciones);
    }
}

TEST_F(ProveedorDetalle, elPagoVaAlProveedorYRecargaSuCuenta) {
    auto* d = mostrar();
    // Forgets the reads made while opening, so the account and purchases counts at the end cover
    // just what the payment caused.
    backend.clearRequests();
    backend.on("POST", kPagos, FakeResponse::json(200, Json{{"saldo", 150000}}));
    tocar(d->botonRegistrarPago());
    auto* dlg = qobject_cast<PagoCtaCteDialog*>(dialogos()->superior());
    ASSERT_NE(dlg, nullptr);
    // The dialog starts from the balance the page loaded, which is mostrar's default of 250000.
    EXPECT_EQ(dlg->saldo(), 250000);
    // The amount is typed in whole units and sent in hundredths: "1000" becomes a monto of 100000
    // in the body checked below.
    dlg->campoMonto()->lineEdit()->insert(QStringLiteral("1000"));
    tocar(dlg->selectorFormaPago()->botones().at(1));
    dlg->campoNota()->lineEdit()->insert(QStringLiteral("Factura 77"));
    tocar(dlg->botonRegistrar());
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Pago registrado"); }));
    const auto pedidos = backend.requestsTo("POST", kPagos);
    ASSERT_EQ(pedidos.size(), 1);
    // A copy, because device_id is removed from it once checked. With that and the payment id set
    // aside, the remaining body must match exactly, so an unexpected extra field would also fail.
    Json cuerpo = pedidos[0].json();
    EXPECT_TRUE(cuerpo["device_id"].is_string());
    EXPECT_FALSE(testing_support::idEnviado(cuerpo).isEmpty());
    cuerpo.erase("device_id");
    EXPECT_EQ(testing_support::sinId(cuerpo),
              (Json{{"monto", 100000}, {"forma_pago", "tarjeta"}, {"nota", "Factura 77"}}).dump());
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kCuenta).size() == 1; }));
    // A payment changes the balance but not the purchases, so the history must not be read again.
    EXPECT_TRUE(backend.requestsTo("GET", kCompras).isEmpty());
    // The customer path with the same id must stay unused: a payment sent there would land on
    // another kind of account.
    EXPECT_TRUE(backend.requestsTo("POST", QStringLiteral("/clientes/p-1/pagos")).isEmpty());
}

// The answer is lost: the account is read again and the person is told to check it. Once the account read after it
// is shown, the same payment again is a new payment; while it cannot be read, the page says so and the same payment
// is the retry, with the same id.
TEST_F(ProveedorDetalle, unPagoSinRespuestaConservaSuIdSoloMientrasNoSeVeLaCuentaReleida) {
    // The cases differ in what the account read answers after the payment's reply is lost. That
    // decides both the message shown and whether the second attempt must repeat the first one's
    // id.
    const struct {
        const char* nombre;
        FakeResponse cuenta;
        QString aviso;
        bool mismoId;
    } casos[] = {
        {"la cuenta se lee", FakeResponse::json(200, cuentaDe(150000)),
         QStringLiteral("No sabemos si el pago quedó registrado: revisá el saldo antes de intentar de nuevo."), false},
        {"la cuenta no se puede leer", FakeResponse::json(500, Json{{"message", "Se cayó"}}),
         DetalleConCuenta::kSaldoIlegible, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = mostrar();
        backend.clearRequests();
        backend.on("POST", kPagos, FakeResponse::drop());
        // Replaced only after mostrar has loaded the page, so the first read succeeds and this
        // answer applies to the reads that follow a lost payment.
        backend.on("GET", kCuenta, caso.cuenta);
        // Both rounds enter the same amount. That makes the payment id the thing that tells a
        // retry from a second payment.
        for (int intento = 0; intento < 2; ++intento) {
            tocar(d->botonRegistrarPago());
            auto* dlg = qobject_cast<PagoCtaCteDialog*>(dialogos()->superior());
            ASSERT_NE(dlg, nullptr);
            dlg->campoMonto()->lineEdit()->insert(QStringLiteral("1000"));
            tocar(dlg->botonRegistrar());
            // Until the account read after the loss has been taken, not only asked for.
            ASSERT_TRUE(esperarHasta([&] {
                // Reads are counted from the clearRequests above, with one per attempt: 1 after
                // the first, 2 after the second. Starting the next attempt before the page has
                // taken the read in would decide the id on stale state.
                return backend.requestsTo("GET", kCuenta).size() == intento + 1 && !d->ocupado() &&
                       !c->container().read(proveedorCuentaCorrienteProvider(QStringLiteral("p-1"))).isLoading();
            }));
            ASSERT_TRUE(esperarHasta([&] { return snack() == caso.aviso; }));
            procesarEventos(10);
        }
        const auto pedidos = backend.requestsTo("POST", kPagos);
        ASSERT_EQ(pedidos.size(), 2);
        // Guards the comparison below: two missing ids would be equal and would pass for a retry.
        EXPECT_FALSE(testing_support::idEnviado(pedidos[0].json()).isEmpty());
        EXPECT_EQ(testing_support::idEnviado(pedidos[1].json()) == testing_support::idEnviado(pedidos[0].json()),
                  caso.mismoId);
        EXPECT_TRUE(backend.requestsTo("GET", kCompras).isEmpty());
    }
}

TEST_F(ProveedorDetalle, unaCompraAbreSuDetalleYEditarElFormulario) {
    auto* d = mostrar(proveedor(), cuentaDe(0), Json::array({compra("c-9", 1000)}));
    const auto filas = d->findChildren<CompraListItem*>();
    ASSERT_EQ(filas.size(), 1);
    tocar(filas[0]);
    ASSERT_NE(nav()->top(), d);
    // The page is recognised by its object name, so this test does not need the purchase screen's
    // type.
    EXPECT_EQ(nav()->top()->objectName(), QStringLiteral("CompraDetailScreen"));
    // Counted before the purchase page is closed, so that the read caused by closing it can be
    // told from earlier ones.
    const auto lecturas = backend.requestsTo("GET", kProveedor).size();
    nav()->remove(nav()->top());
    procesarEventos();
    ASSERT_EQ(nav()->top(), d);
    // The purchase's page reloads the supplier when it closes: that read reaches the backend before the count below
    // starts, also on a slow machine.
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kProveedor).size() > lecturas; }));
    tocar(d->accionEditar());
    auto* form = tope<ProveedorFormScreen>();
    ASSERT_NE(form, nullptr);
    // Cleared with the form already open, so the single supplier read expected next can only come
    // from closing it.
    backend.clearRequests();
    nav()->remove(form);
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kProveedor).size() == 1; }));
}

// The page is fully loaded before the session closes, so the return to login is tested from a
// settled page and not from one still waiting for its data.
TEST_F(ProveedorDetalle, alCerrarLaSesionVuelveAlIngreso) {
    mostrar();
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
}

}  // namespace
}  // namespace proveedor_detalle_test
