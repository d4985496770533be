// The sale detail over the fake backend: what it says of a sale, which actions each user gets, voiding with
// a reason, and the way back to sign-in.
#include "screens/ventas/venta_detail_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "providers/ventas_providers.h"
#include "screens/comun/factura_arca_seccion.h"
#include "screens/login/login_screen.h"
#include "screens/notas_credito/nota_credito_form_screen.h"
#include "screens/ventas/detalle_fixture.h"
#include "screens/comun/motivo_anulacion_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace detalle_test {
namespace {

// Opens the detail of sale "v-1" and reads it back as plain strings. A test with ordinary answers
// calls mostrar; one that needs a failing sale or failing notes registers its own routes and calls
// abrirCargado directly.
class VentaDetalle : public DetalleTest {
protected:
    // The detail of "v-1" answered with `v` and `notas`, loaded, for `u`.
    VentaDetailScreen* mostrar(const Json& v, const Json& notas = Json::array(), std::optional<UserModel> u = duena()) {
        // Both routes must stand before the page opens, since opening it starts the two loads.
        backend.on("GET", "/ventas/v-1", FakeResponse::json(200, v));
        backend.on("GET", "/ventas/v-1/notas-credito", FakeResponse::json(200, notas));
        return abrirCargado(std::move(u));
    }
    // Clears the requests after the session is set up, so later counts start with this page. The
    // first wait ends on data or on an error, whichever the pane shows. The second only knows that
    // the notes were asked for, not that their answer was shown, hence the short extra run of the
    // event loop. EXPECT is used because the function returns a value, so a page that timed out is
    // still returned.
    VentaDetailScreen* abrirCargado(std::optional<UserModel> u = duena()) {
        iniciar(std::move(u));
        backend.clearRequests();
        auto* d = abrir(new VentaDetailScreen(QStringLiteral("v-1")));
        EXPECT_TRUE(esperarHasta([&] { return d->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/ventas/v-1/notas-credito").size() == 1; }));
        procesarEventos(10);
        return d;
    }
    // Flattens each row into one string, "titulo | subtitulo | monto", and leaves the middle part
    // out when the row has no such label, as in "NC #3 — Cliente arrepentido | -$1000.00".
    static QStringList filas(const VentaDetailScreen* d, const char* nombre) {
        QStringList r;
        for (const QWidget* f : d->findChildren<QWidget*>(QString::fromLatin1(nombre))) {
            QString t = texto(f, "titulo");
            if (hijo<QLabel>(f, "subtitulo")) t += QStringLiteral(" | ") + texto(f, "subtitulo");
            r << t + QStringLiteral(" | ") + texto(f, "monto");
        }
        return r;
    }
    // Skips rows that don't exist, so comparing the whole list also proves which totals are
    // absent.
    static QStringList totales(const VentaDetailScreen* d) {
        QStringList r;
        for (const char* n : {"filaSubtotal", "filaDescuento", "filaTotal"})
            if (const QWidget* f = hijo(d, n)) r << texto(f, "etiqueta") + QLatin1Char(' ') + texto(f, "monto");
        return r;
    }
    // The two actions must appear and disappear together. That is checked on each call, and then
    // one of them answers for both.
    static bool acciones(const VentaDetailScreen* d) {
        EXPECT_EQ(d->accionNotaCredito()->isVisible(), d->accionAnular()->isVisible());
        return d->accionAnular()->isVisible();
    }
    // Null when the dialog on top is of another type.
    MotivoAnulacionDialog* dialogo() const { return qobject_cast<MotivoAnulacionDialog*>(dialogos()->superior()); }
    // Can return null: ASSERT is not allowed in a function that returns a value, so the failed
    // EXPECT is recorded and the caller goes on with the pointer.
    MotivoAnulacionDialog* pedirAnulacion(VentaDetailScreen* d) {
        tocar(d->accionAnular());
        auto* dlg = dialogo();
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    static void escribirMotivo(MotivoAnulacionDialog* dlg, const QString& t) {
        QTest::keyClicks(dlg->campoMotivo()->lineEdit(), t);
    }
};

TEST_F(VentaDetalle, muestraLaVentaConSusLineasTotalesYNotas) {
    // Amounts are in cents: a subtotal of 500000 less a discount of 50000 gives the 450000 shown
    // as "$4500.00".
    Json v = venta({{"subtotal", 500000},
                    {"descuento", 50000},
                    {"vendedor", Json{{"name", "Luis Pérez"}}},
                    {"cliente", Json{{"nombre", "María Gómez"}}},
                    {"forma_pago", "mercado_pago"},
                    {"point_cobro", Json{{"estado", "aprobado"}}}});
    // The amounts of the notes are given as positive cents and shown as negative: 75050 becomes
    // "-$750.50". The second note lists no items and still gets its row.
    auto* d = mostrar(
        v, Json::array({nota(3, "Cliente arrepentido", 100000, {{"i-1", 1}}), nota(4, "Vino roto", 75050, {})}));

    EXPECT_EQ(d->barra()->findChild<QLabel*>(QStringLiteral("titulo"))->text(), QStringLiteral("Detalle de venta"));
    EXPECT_EQ(texto(d, "numero"), QStringLiteral("Venta #12"));
    EXPECT_EQ(hijo(d, "chipAnulada"), nullptr);
    // The expected date goes from UTC to local time, so the check does not depend on the machine's
    // time zone.
    const QDateTime cuando = QDateTime(QDate(2025, 3, 4), QTime(13, 5), Qt::UTC).toLocalTime();
    EXPECT_EQ(texto(d, "fecha"), cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    EXPECT_EQ(texto(d, "vendedor"), QStringLiteral("Vendedor: Luis Pérez"));
    EXPECT_EQ(texto(d, "cliente"), QStringLiteral("Cliente: María Gómez"));
    EXPECT_EQ(texto(d, "formaPago"), QStringLiteral("Forma de pago: Mercado Pago"));
    EXPECT_EQ(texto(hijo(d, "cobradaConMercadoPago"), "texto"), QStringLiteral("Cobrada con Mercado Pago"));
    EXPECT_EQ(hijo(d, "motivoAnulacion"), nullptr);
    // The lines add up to $4500.00 while the subtotal below says $5000.00, so the page must show
    // the subtotal it received and not a sum of its own.
    EXPECT_EQ(filas(d, "lineaVenta"), QStringList({"Alimento balanceado 3 kg | 3 x $1000.00 | $3000.00",
                                                   "Pipeta antipulgas | 2 x $750.00 | $1500.00"}));
    // The minus of the discount follows the currency sign, "$-500.00", while a credit note puts it
    // in front, "-$1000.00".
    EXPECT_EQ(totales(d), QStringList({"Subtotal $5000.00", "Descuento $-500.00", "Total $4500.00"}));
    EXPECT_EQ(texto(d, "tituloNotasCredito"), QStringLiteral("Notas de crédito"));
    EXPECT_EQ(filas(d, "notaCredito"),
              QStringList({"NC #3 — Cliente arrepentido | -$1000.00", "NC #4 — Vino roto | -$750.50"}));
}

TEST_F(VentaDetalle, loQueFaltaNoSeMuestra) {
    struct Caso {
        const char* nombre;
        Json extra;
        FakeResponse notas;
    };
    // A null subtotal and a discount of zero both count as nothing to show. Notes that fail to
    // load look the same as no notes: the section is left out and the rest of the sale stays.
    const Caso casos[] = {
        {"sin subtotal ni descuento, sin notas", Json{{"subtotal", nullptr}}, FakeResponse::json(200, Json::array())},
        {"descuento cero, notas que no cargan", Json{{"descuento", 0}},
         FakeResponse::json(500, Json{{"message", "x"}})},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share one backend, so each starts without the routes and requests of the one
        // before.
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/ventas/v-1", FakeResponse::json(200, venta(caso.extra)));
        backend.on("GET", "/ventas/v-1/notas-credito", caso.notas);
        auto* d = abrirCargado();
        EXPECT_EQ(totales(d), QStringList({"Total $4500.00"}));
        EXPECT_EQ(hijo(d, "tituloNotasCredito"), nullptr);
        EXPECT_EQ(hijo(d, "vendedor"), nullptr);
        EXPECT_EQ(hijo(d, "cliente"), nullptr);
        EXPECT_EQ(hijo(d, "cobradaConMercadoPago"), nullptr);
    }
}

TEST_F(VentaDetalle, lasAccionesSegunElUsuarioYElEstado) {
    struct Caso {
        const char* nombre;
        std::optional<UserModel> usuario;
        bool anulada;
        bool acciones;
    };
    // An employee needs the returns permission, an administrator does not. The voided sale is
    // tried with the administrator, so only its state can be what hides the actions.
    const Caso casos[] = {
        {"empleado sin permiso", cajero({"consultar_ventas"}), false, false},
        {"empleado con devoluciones", cajero({"ingresar_devoluciones"}), false, true},
        {"administrador", duena(), false, true},
        {"administrador, venta anulada", duena(), true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Json v = caso.anulada ? venta({{"estado", "anulada"}, {"motivo_anulacion", "Error de carga"}}) : venta();
        auto* d = mostrar(v, Json::array(), caso.usuario);
        EXPECT_EQ(acciones(d), caso.acciones);
        EXPECT_EQ(hijo(d, "chipAnulada") != nullptr, caso.anulada);
        // The reason is checked only for the voided sale, the one case that sends it.
        if (caso.anulada) EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Error de carga"));
    }
}

TEST_F(VentaDetalle, unaCargaFallidaMuestraElErrorSinAcciones) {
    backend.on("GET", "/ventas/v-1", FakeResponse::json(404, Json{{"message", "No existe"}}));
    // The notes do load here, which shows that their answer alone does not bring the actions up
    // when the sale is missing.
    backend.on("GET", "/ventas/v-1/notas-credito", FakeResponse::json(200, Json::array()));
    auto* d = abrirCargado();
    EXPECT_EQ(d->panel()->pagina(), AsyncPane::Pagina::error);
    // Only the prefix is fixed; the rest of the message is left open.
    EXPECT_TRUE(d->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(acciones(d));
}

TEST_F(VentaDetalle, unMotivoVacioOSinRespuestaDelDialogoNoEnviaNada) {
    auto* d = mostrar(venta());
    // Registered although nothing should be sent: a request made by mistake would get a normal
    // answer and be caught by the checks at the end.
    backend.on("POST", "/ventas/v-1/anular", FakeResponse::json(200, venta({{"estado", "anulada"}})));
    // Four ways to end without voiding: confirm with nothing typed, confirm with only spaces, and
    // cancel or press Escape with a valid reason already typed. The last two show that typed text
    // alone sends nothing.
    const std::function<void(MotivoAnulacionDialog*)> formas[] = {
        [](MotivoAnulacionDialog* dlg) { tocar(dlg->botonAnular()); },
        [](MotivoAnulacionDialog* dlg) {
            escribirMotivo(dlg, QStringLiteral("   "));
            tocar(dlg->botonAnular());
        },
        [](MotivoAnulacionDialog* dlg) {
            escribirMotivo(dlg, QStringLiteral("Error de carga"));
            tocar(dlg->botonCancelar());
        },
        [](MotivoAnulacionDialog* dlg) {
            escribirMotivo(dlg, QStringLiteral("Error de carga"));
            QTest::keyClick(dlg->campoMotivo()->lineEdit(), Qt::Key_Escape);
            procesarEventos();
        },
    };
    // All rounds use the same page, so each also shows that the dialog can be asked for again
    // after the previous one closed. Confirming without a reason closes it too, with no notice.
    for (const auto& forma : formas) {
        auto* dlg = pedirAnulacion(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->title(), QStringLiteral("Anular venta"));
        EXPECT_TRUE(dlg->campoMotivo()->lineEdit()->hasFocus());
        forma(dlg);
        procesarEventos(10);
        EXPECT_EQ(dialogos()->abiertos(), 0);
    }
    EXPECT_TRUE(backend.requestsTo("POST", "/ventas/v-1/anular").isEmpty());
    EXPECT_EQ(snack(), QString());
    EXPECT_FALSE(d->ocupado());
}

TEST_F(VentaDetalle, anularEnviaElMotivoYRecargaLaVenta) {
    auto* d = mostrar(venta());
    const Json anulada = venta({{"estado", "anulada"}, {"motivo_anulacion", "Error de carga"}});
    // Runs while the request is on its way, the one moment to see the page busy and its button
    // disabled. It also swaps the answer for the sale, so the first load saw it completed and the
    // reload sees it voided. The sale is captured by copy because this lambda replaces routes
    // while it runs.
    backend.on("POST", "/ventas/v-1/anular", [&, anulada](const FakeRequest&) {
        EXPECT_TRUE(d->ocupado());
        EXPECT_FALSE(d->accionAnular()->isEnabled());
        backend.on("GET", "/ventas/v-1", FakeResponse::json(200, anulada));
        return FakeResponse::json(200, anulada);
    });
    // Kept to compare after the reload: the section must be updated in place, not built again.
    auto* seccion = d->seccionFactura();
    ASSERT_NE(seccion, nullptr);
    auto* dlg = pedirAnulacion(d);
    // Typed with spaces around it; the request below must carry the trimmed text.
    escribirMotivo(dlg, QStringLiteral("  Error de carga "));
    tocar(dlg->botonAnular());

    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "chipAnulada") != nullptr; }));
    const auto pedidos = backend.requestsTo("POST", "/ventas/v-1/anular");
    ASSERT_EQ(pedidos.size(), 1);
    // Compares the whole body, so an extra field fails the test just as a wrong reason does.
    EXPECT_EQ(pedidos[0].json(), Json({{"motivo", "Error de carga"}}));
    EXPECT_FALSE(pedidos[0].json().contains("device_id"));
    // The opening load plus one reload after the voiding.
    EXPECT_EQ(backend.requestsTo("GET", "/ventas/v-1").size(), 2);
    EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Error de carga"));
    EXPECT_FALSE(acciones(d));
    EXPECT_EQ(snack(), QStringLiteral("Venta anulada"));
    EXPECT_FALSE(d->ocupado());
    // The invoice section is the same one, handed the reloaded sale.
    EXPECT_EQ(d->seccionFactura(), seccion);
    EXPECT_TRUE(seccion->venta().estaAnulada());
}

// A voided sale of a customer moves that customer's account: its sales, totals and account are read again.
TEST_F(VentaDetalle, anularLaVentaDeUnClienteReleeSuCuenta) {
    const Json deCliente =
        venta({{"cliente_id", "c-1"}, {"cliente", Json{{"id", "c-1"}, {"nombre", "Laura Benítez"}}}});
    auto* d = mostrar(deCliente);
    // The first reading loads the account, and the second, after the voiding, must cost the same
    // three requests. If the earlier answers were still held as current, it would need fewer.
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
    backend.on("POST", "/ventas/v-1/anular",
               FakeResponse::json(200, venta({{"estado", "anulada"}, {"cliente_id", "c-1"}})));
    auto* dlg = pedirAnulacion(d);
    escribirMotivo(dlg, QStringLiteral("Error de carga"));
    tocar(dlg->botonAnular());
    // The notice is the sign that the voiding was handled; reading the account before it could
    // still find the old values.
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Venta anulada"); }));
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
}

TEST_F(VentaDetalle, unRechazoAvisaConElMensajeYNoRecarga) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString aviso;
    };
    // A rejection from the server shows its own message. With the connection dropped there is
    // none, so the general text follows the same "No se pudo anular: " prefix.
    const Caso casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "La venta ya tiene una nota de crédito"}}),
         QStringLiteral("No se pudo anular: La venta ya tiene una nota de crédito")},
        {"sin respuesta", FakeResponse::drop(),
         QStringLiteral("No se pudo anular: Ocurrió un error. Intentá de nuevo.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        backend.clearRequests();
        auto* d = mostrar(venta());
        backend.on("POST", "/ventas/v-1/anular", caso.respuesta);
        auto* dlg = pedirAnulacion(d);
        escribirMotivo(dlg, QStringLiteral("Error de carga"));
        tocar(dlg->botonAnular());
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.aviso);
        // Gives an unwanted reload time to show up before the requests are counted. The single one
        // is the opening load.
        procesarEventos(10);
        EXPECT_EQ(backend.requestsTo("GET", "/ventas/v-1").size(), 1);
        EXPECT_FALSE(d->ocupado());
        // After a failure the sale is still valid, so the user must be able to try again from the
        // same page.
        EXPECT_TRUE(d->accionAnular()->isEnabled());
        EXPECT_TRUE(acciones(d));
    }
}

TEST_F(VentaDetalle, laAnulacionEnviadaTerminaAunqueLaPaginaSeCierre) {
    auto* d = mostrar(venta());
    // Removes the page between the request and its answer. From here on the test does not touch d,
    // which may already be deleted.
    backend.on("POST", "/ventas/v-1/anular", [&](const FakeRequest&) {
        nav()->remove(d);  // the user goes back while the request is on its way
        return FakeResponse::json(200, venta({{"estado", "anulada"}}));
    });
    auto* dlg = pedirAnulacion(d);
    escribirMotivo(dlg, QStringLiteral("Error de carga"));
    tocar(dlg->botonAnular());
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", "/ventas/v-1/anular").isEmpty(); }));
    procesarEventos(50);
    // The page that would give the notice is gone, so the answer arrives silently.
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(dialogos()->abiertos(), 0);
    // The sale was marked stale all the same: the next reader gets it anew.
    (void)c->container().read(ventaDetailProvider(QStringLiteral("v-1")));
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/ventas/v-1").size() == 2; }));
}

TEST_F(VentaDetalle, laNotaDeCreditoAbreElFormularioDeLaVenta) {
    auto* d = mostrar(venta());
    tocar(d->accionNotaCredito());
    // No wait here: the form must be on top as soon as the click has been handled.
    auto* form = tope<NotaCreditoFormScreen>();
    ASSERT_NE(form, nullptr);
    // The form receives the loaded sale itself, and its title uses the sale's number, 12, rather
    // than its id.
    EXPECT_EQ(form->venta().id, QStringLiteral("v-1"));
    EXPECT_EQ(form->barra()->titulo(), QStringLiteral("Nota de crédito — venta #12"));
}

TEST_F(VentaDetalle, alCerrarLaSesionVuelveAlIngreso) {
    mostrar(venta());
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
    // Sign-in replaces the whole stack, so there is no way back to the sale.
    EXPECT_EQ(nav()->depth(), 1);
}

TEST_F(VentaDetalle, elDialogoSeCierraSiLaPaginaSeVa) {
    auto* d = mostrar(venta());
    ASSERT_NE(pedirAnulacion(d), nullptr);
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] {
        procesarEventos();  // the page that left is deleted later
        return dialogos()->abiertos() == 0;
    }));
    // A dialog closed because its page left counts as no answer, so nothing is voided.
    EXPECT_TRUE(backend.requestsTo("POST", "/ventas/v-1/anular").isEmpty());
}

}  // namespace
}  // namespace detalle_test
