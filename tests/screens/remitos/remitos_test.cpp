// Delivery notes over the fake backend: the row texts and state colours, the list and its "+", the form (the
// line rule, the estimate, the confirmation, the body), and the detail with its actions, conversion and voiding.
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remito_list_item.h"
#include "screens/remitos/remitos_list_screen.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/primary_button.h"
#include "providers/remitos_providers.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/confirmacion_dialog.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/lista_de_lineas.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/remitos/item_cantidad_dialog.h"
#include "screens/ventas/detalle_fixture.h"
#include "screens/ventas/venta_detail_screen.h"
#include "support/id_enviado.h"

#include <QLineEdit>
#include <QPushButton>

namespace detalle_test {
namespace {

// A single page with `datos` as its rows; the article search below uses it too. The size is taken
// before the move, since afterwards `datos` can no longer be relied on for it.
Json paginaDeRemitos(Json datos) {
    const auto n = datos.size();
    return Json{{"data", std::move(datos)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// Note "r-1", number 27, in force, for a customer; `extra` keys are set over it.
Json remito(Json extra = Json::object()) {
    // Amounts are in cents and add up: 3 x 150000 is 450000, plus 2550 gives 452550, shown as
    // $4525.50. The customer has a name but no id.
    Json r{{"id", "r-1"},
           {"numero", 27},
           {"total", 452550},
           {"estado", "vigente"},
           {"created_at", "2025-03-04T13:05:00Z"},
           {"cliente", Json{{"nombre", "Laura Benítez"}}},
           {"vendedor", Json{{"name", "Luis Pérez"}}},
           {"items", Json::array({Json{{"articulo", Json{{"descripcion", "Alimento balanceado 3 kg"}}},
                                       {"cantidad", 3},
                                       {"precio_unitario", 150000},
                                       {"subtotal", 450000}},
                                  Json{{"articulo", Json{{"descripcion", "Hueso de cuero"}}},
                                       {"cantidad", 1},
                                       {"precio_unitario", 2550},
                                       {"subtotal", 2550}}})}};
    // Each key replaces the whole value and nothing is merged: "cliente" set to null removes the
    // customer, and a key the base lacks, such as "motivo_anulacion", is added.
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

// Both prices get the same amount, so the tests do not depend on which of them is read.
ArticuloModel articuloDe(const char* id, const char* descripcion, qint64 precio) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// The last case is a state the row does not know: it shows the raw code as its label, with the
// text colour of a note in force and the chip of a voided one.
TEST(RemitoListItemTest, textosYColoresDelEstado) {
    struct Caso {
        const char* estado;
        const char* etiqueta;
        AppTheme::Rol color;
        AppTheme::Rol chip;
    };
    const Caso casos[] = {
        {"vigente", "Vigente", AppTheme::Rol::textoDeRemitos, AppTheme::Rol::chipDeRemitos},
        {"convertido", "Convertido", AppTheme::Rol::textoDeExito, AppTheme::Rol::chipDeExito},
        {"anulado", "Anulado", AppTheme::Rol::textoDeError, AppTheme::Rol::chipAnulada},
        {"en_revision", "en_revision", AppTheme::Rol::textoDeRemitos, AppTheme::Rol::chipAnulada},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.estado);
        RemitoListItem fila(RemitoModel::fromJson(remito({{"estado", caso.estado}})), {});
        EXPECT_EQ(fila.titulo(), QStringLiteral("Remito #27"));
        // The date comes in UTC and is shown in local time, so the expected text goes through the
        // same conversion and holds in any time zone.
        const QString fecha = QDateTime(QDate(2025, 3, 4), QTime(13, 5), Qt::UTC).toLocalTime().toString("dd/MM/yyyy");
        EXPECT_EQ(fila.lineas(), QStringList{fecha});
        EXPECT_EQ(fila.findChild<QLabel*>(QStringLiteral("final"))->text(), QStringLiteral("$4525.50"));
        EXPECT_EQ(fila.estado()->text(), QString::fromUtf8(caso.etiqueta));
        EXPECT_EQ(RemitoListItem::colorEstado(QString::fromLatin1(caso.estado)), caso.color);
        EXPECT_EQ(RemitoListItem::chipDeEstado(QString::fromLatin1(caso.estado)), caso.chip);
    }
    // A note without a date shows a dash and not an empty line.
    RemitoListItem sinFecha(RemitoModel::fromJson(remito({{"created_at", nullptr}})), {});
    EXPECT_EQ(sinFecha.lineas(), QStringList{QStringLiteral("-")});
}

// The helpers find the dialog on top, answer the quantity dialog, turn the form's lines into text
// and open a loaded detail. `detalle` replaces the route of r-1, so routes for the other requests
// are set by each test.
class Remitos : public DetalleTest {
protected:
    template <typename T>
    T* dialogo() const {
        // Gives null when the dialog on top is of another type, which the tests use to show that a
        // given dialog did not open.
        return qobject_cast<T*>(dialogos()->superior());
    }
    void cantidad(const QString& texto) {
        // A failed assertion here leaves only this helper; the test that called it goes on.
        auto* d = dialogo<ItemCantidadDialog>();
        ASSERT_NE(d, nullptr);
        d->campoCantidad()->setText(texto);
        tocar(d->botonAgregar());
        // The dialog hands its result over through the event loop, so the line is there only after
        // these events.
        procesarEventos(5);
    }
    static QStringList lineas(const RemitoFormScreen* f) {
        QStringList r;
        for (const QWidget* fila : f->listaDeLineas()->filas()) {
            // The cast is not checked: it holds as long as the rows of the form are of this type.
            const auto* l = static_cast<const FilaDeLista*>(fila);
            // One text for each line, such as "Hueso de cuero | 1 x $25.50 | $25.50".
            r << l->titulo() + QStringLiteral(" | ") + l->lineas().join(QString()) + QStringLiteral(" | ") +
                     texto(fila, "final");
        }
        return r;
    }
    RemitoDetailScreen* detalle(const Json& r, std::optional<UserModel> u = duena()) {
        // The route has to be there before the page opens, because the page reads the note at
        // once.
        backend.on("GET", "/remitos/r-1", FakeResponse::json(200, r));
        iniciar(std::move(u));
        auto* d = abrir(new RemitoDetailScreen(QStringLiteral("r-1")));
        // The total row exists only once the note has loaded, so the callers can use the buttons
        // and texts straight away.
        EXPECT_TRUE(esperarHasta([&] { return hijo(d, "filaTotal") != nullptr; }));
        procesarEventos(5);
        return d;
    }
};

TEST_F(Remitos, laListaMuestraLosRemitosYElMasSoloParaQuienVende) {
    backend.on(
        "GET", "/remitos",
        FakeResponse::json(200, paginaDeRemitos(Json::array({remito(), remito({{"id", "r-2"}, {"numero", 26}})}))));
    // This permission is enough for the "+"; the second half of the test uses one that lets the
    // user see the list without it.
    iniciar(cajero({"ingresar_ventas"}));
    auto* l = abrir(new RemitosListScreen());
    ASSERT_TRUE(esperarHasta([&] { return l->filas().size() == 2; }));
    EXPECT_EQ(l->marco()->titulo(), QStringLiteral("Remitos"));
    EXPECT_EQ(l->marco()->seccion(), AppSection::remitos);
    EXPECT_TRUE(l->botonAgregar()->isVisible());
    tocar(l->filas()[1]);
    ASSERT_NE(tope<RemitoDetailScreen>(), nullptr);
    // Only the id the page was opened with is checked; no record is served for r-2 here.
    EXPECT_EQ(tope<RemitoDetailScreen>()->remitoId(), QStringLiteral("r-2"));

    backend.on("GET", "/remitos", FakeResponse::json(200, paginaDeRemitos(Json::array())));
    // A new session with another user: the list opens, but the "+" stays hidden.
    iniciar(cajero({"consultar_ventas"}));
    auto* vacia = abrir(new RemitosListScreen());
    ASSERT_TRUE(esperarHasta([&] { return vacia->vacia(); }));
    EXPECT_FALSE(vacia->botonAgregar()->isVisible());
    // Closing the session must take the person from the list to the login.
    cerrarSesion();
    EXPECT_NE(tope<LoginScreen>(), nullptr);
}

TEST_F(Remitos, elFormularioSigueLaReglaDeLineasYEstimaElTotal) {
    iniciar(duena());
    auto* f = abrir(new RemitoFormScreen());
    // Adding an article first opens the quantity dialog; the line is made when that is confirmed.
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 150000));
    procesarEventos();
    cantidad(QStringLiteral("3"));
    f->agregarArticulo(articuloDe("a-2", "Hueso de cuero", 2550));
    procesarEventos();
    cantidad(QStringLiteral("1"));
    // 3 x 150000 plus 1 x 2550 is 452550 cents.
    EXPECT_EQ(f->textoTotal()->text(), QStringLiteral("$4525.50"));

    // The article already has a line, so the dialog starts with its quantity, 3. The 5 confirmed
    // next replaces it: the result is one line of 5, not 8 nor a second line, and it keeps its
    // place.
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 150000));
    procesarEventos();
    ASSERT_NE(dialogo<ItemCantidadDialog>(), nullptr);
    EXPECT_EQ(dialogo<ItemCantidadDialog>()->campoCantidad()->text(), QStringLiteral("3"));
    cantidad(QStringLiteral("5"));
    EXPECT_EQ(lineas(f), QStringList({"Alimento balanceado 3 kg | 5 x $1500.00 | $7500.00",
                                      "Hueso de cuero | 1 x $25.50 | $25.50"}));
}

// A person types the quantity right after the dialog opens from the search (Enter, as a scanner ends a code).
TEST_F(Remitos, laCantidadTomaLoQueSeTipeaAlAbrirElDialogo) {
    backend.on("GET", "/articulos",
               FakeResponse::json(200, paginaDeRemitos(Json::array({Json{{"id", "a-1"},
                                                                         {"descripcion", "Alimento balanceado 3 kg"},
                                                                         {"precio_costo", 75000},
                                                                         {"precio_venta", 150000}}}))));
    iniciar(duena());
    auto* f = abrir(new RemitoFormScreen());
    // The search box is used through its real keys and focus, because what is tested is where the
    // focus ends up once the dialog is open.
    QLineEdit* caja = f->busqueda()->caja();
    caja->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(caja, QStringLiteral("779"));
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_TRUE(esperarHasta([&] { return dialogo<ItemCantidadDialog>() != nullptr; }));
    procesarEventos();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("3"));  // where the window's focus is
    // The dialog starts with a 1. Getting "3" and not "13" or "31" shows that the field has the
    // focus and that its text is selected.
    EXPECT_EQ(dialogo<ItemCantidadDialog>()->campoCantidad()->text(), QStringLiteral("3"));
}

// An estimate past $ 999.999.999,99 is not generated: nothing is asked and nothing sent.
TEST_F(Remitos, unTotalPorEncimaDelMaximoNoSeGenera) {
    iniciar(duena());
    auto* f = abrir(new RemitoFormScreen());
    // Two of these make 100000000000 cents, one more than the limit of 99999999999, and the next
    // article adds another cent. These amounts do not fit in 32 bits.
    f->agregarArticulo(articuloDe("a-1", "Tractor", 50000000000));  // $ 500.000.000
    procesarEventos();
    cantidad(QStringLiteral("2"));
    f->agregarArticulo(articuloDe("a-2", "Hueso de cuero", 1));
    procesarEventos();
    cantidad(QStringLiteral("1"));
    f->botonGenerar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QStringLiteral("El total supera el máximo permitido."));
    // The limit is checked before the confirmation is asked for, so no dialog may be open.
    EXPECT_EQ(dialogo<ConfirmacionDialog>(), nullptr);
    EXPECT_TRUE(backend.requestsTo("POST", "/remitos").isEmpty());
}

TEST_F(Remitos, generarPideLineasYConfirmacionYEnviaSoloIdsYCantidades) {
    backend.on("POST", "/remitos", FakeResponse::json(201, remito()));
    backend.on("GET", "/remitos", FakeResponse::json(200, paginaDeRemitos(Json::array())));
    iniciar(duena());
    auto* f = abrir(new RemitoFormScreen());
    // Without lines the form only gives a message; it does not get as far as the confirmation.
    f->botonGenerar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QStringLiteral("Agregá al menos un artículo"));
    EXPECT_EQ(dialogos()->abiertos(), 0);

    // This adds the line directly, without passing through the quantity dialog.
    f->agregarLinea({articuloDe("a-1", "Alimento balanceado 3 kg", 150000), 3});
    f->botonGenerar()->click();
    procesarEventos();
    auto* confirmacion = dialogo<ConfirmacionDialog>();
    ASSERT_NE(confirmacion, nullptr);
    EXPECT_EQ(confirmacion->title(), QStringLiteral("Confirmar remito"));
    EXPECT_EQ(confirmacion->texto()->text(), RemitoFormScreen::kTextoDeConfirmacion);
    // Cancelling sends nothing and keeps the line, so the next press asks for the confirmation
    // again.
    tocar(confirmacion->botonCancelar());
    procesarEventos(5);
    EXPECT_TRUE(backend.requestsTo("POST", "/remitos").isEmpty());

    f->botonGenerar()->click();
    procesarEventos();
    tocar(dialogo<ConfirmacionDialog>()->botonConfirmar());
    ASSERT_TRUE(esperarHasta([&] { return tope<RemitoFormScreen>() == nullptr; }));
    const auto pedidos = backend.requestsTo("POST", "/remitos");
    ASSERT_EQ(pedidos.size(), 1);
    // The id is checked by itself and then taken out, so the text compared has only the lines.
    // Neither prices nor a total are sent, and without a customer there is no key for one.
    EXPECT_TRUE(testing_support::conIdPrimero(pedidos[0].json()));
    EXPECT_EQ(testing_support::sinId(pedidos[0].json()),
              Json({{"items", Json::array({Json{{"articulo_id", "a-1"}, {"cantidad", 3}}})}}).dump());
}

// A refusal keeps the form; a note whose answer was lost may have been made: the list is read again and the
// person is told to check it before trying again. Generating again from the form sends the same note, with the
// same id.
TEST_F(Remitos, unFalloAlGenerarConservaElFormularioYSiPudoQuedarRegistradoRecargaLaLista) {
    // `lecturasDeLaLista` counts the GETs of the list: 1 is the read made before the form opens, 2
    // means the failure made the list be read again.
    const struct {
        const char* nombre;
        FakeResponse respuesta;
        QString snack;
        int lecturasDeLaLista;
    } casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "Sin stock de Hueso de cuero"}}),
         QStringLiteral("No se pudo guardar: Sin stock de Hueso de cuero"), 1},
        {"sin respuesta", FakeResponse::drop(),
         QStringLiteral("No sabemos si el remito quedó registrado: revisá la lista antes de intentar de nuevo."), 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts without routes or requests, so the indexes and counts below are its
        // own.
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/remitos",
                   FakeResponse::json(
                       200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
        backend.on("POST", "/remitos", caso.respuesta);
        iniciar(duena());
        // The list is read once before the failure; with nothing held there would be nothing to
        // reload and the count would say little.
        testing_support::esperar(c->container().read(remitosListProvider.future()));
        auto* f = abrir(new RemitoFormScreen());
        ClienteModel cliente;
        cliente.id = QStringLiteral("cli-7");
        cliente.nombre = QStringLiteral("Laura Benítez");
        f->elegirCliente(cliente);
        f->agregarLinea({articuloDe("a-2", "Hueso de cuero", 2550), 2});
        f->botonGenerar()->click();
        procesarEventos();
        tocar(dialogo<ConfirmacionDialog>()->botonConfirmar());
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.snack);
        EXPECT_EQ(tope<RemitoFormScreen>(), f);
        // The line and the form are kept, and the form is no longer busy, so the person can try
        // again.
        EXPECT_EQ(f->lineas().size(), 1);
        EXPECT_FALSE(f->ocupado());
        EXPECT_EQ(backend.requestsTo("POST", "/remitos")[0].json()["cliente_id"], "cli-7");
        // If the failure left the list out of date, this read waits for the new GET; if not, it is
        // answered with what is held. That is the difference between 2 and 1.
        testing_support::esperar(c->container().read(remitosListProvider.future()));
        EXPECT_EQ(backend.requestsTo("GET", "/remitos").size(), caso.lecturasDeLaLista);
        f->botonGenerar()->click();
        procesarEventos();
        tocar(dialogo<ConfirmacionDialog>()->botonConfirmar());
        // The backend has the request before the form has handled its answer, so both conditions
        // are needed before the case can end.
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", "/remitos").size() == 2 && !f->ocupado(); }));
        const auto pedidos = backend.requestsTo("POST", "/remitos");
        // Two missing ids would also be equal, so the first has to be seen not to be empty.
        EXPECT_FALSE(testing_support::idEnviado(pedidos[0].json()).isEmpty());
        EXPECT_EQ(testing_support::idEnviado(pedidos[1].json()), testing_support::idEnviado(pedidos[0].json()));
    }
}

// Each action has its own permission: sales for converting, returns for voiding. The state comes
// on top of that: a converted or voided note offers neither, even to the owner.
TEST_F(Remitos, lasAccionesSegunEstadoYPermisos) {
    struct Caso {
        const char* nombre;
        Json extra;
        std::optional<UserModel> usuario;
        bool convertir;
        bool anular;
    };
    const Caso casos[] = {
        {"vigente, dueña", Json::object(), duena(), true, true},
        {"vigente, solo ventas", Json::object(), cajero({"ingresar_ventas"}), true, false},
        {"vigente, solo devoluciones", Json::object(), cajero({"ingresar_devoluciones"}), false, true},
        {"convertido", Json{{"estado", "convertido"}}, duena(), false, false},
        {"anulado", Json{{"estado", "anulado"}, {"motivo_anulacion", "Se devolvió todo"}}, duena(), false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = detalle(remito(caso.extra), caso.usuario);
        // An action that is not allowed has no button at all, so the pointer is compared and not
        // its visibility.
        EXPECT_EQ(d->botonConvertir() != nullptr, caso.convertir);
        EXPECT_EQ(d->botonAnular() != nullptr, caso.anular);
        EXPECT_EQ(texto(d, "numero"), QStringLiteral("Remito #27"));
        EXPECT_EQ(texto(d, "cliente"), QStringLiteral("Cliente: Laura Benítez"));
        EXPECT_EQ(texto(d, "vendedor"), QStringLiteral("Cargado por: Luis Pérez"));
        if (caso.extra.contains("motivo_anulacion"))
            EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Se devolvió todo"));
        EXPECT_EQ(texto(hijo(d, "filaTotal"), "monto"), QStringLiteral("$4525.50"));
    }
}

// A note whose customer has a blank name has no customer: no "Cliente: " line, and no conversion on account.
TEST_F(Remitos, unClienteSinNombreNoEsCliente) {
    for (const Json& cliente : {Json{{"nombre", ""}}, Json{{"nombre", "   "}}, Json{{"nombre", nullptr}}}) {
        SCOPED_TRACE(cliente.dump());
        backend.clearRoutes();
        backend.clearRequests();
        auto* d = detalle(remito({{"cliente", cliente}}));
        // The label is not created, which is stronger than being empty.
        EXPECT_EQ(hijo(d, "cliente"), nullptr);
        // Converting is still offered without a customer; the refusal comes only after the payment
        // method is confirmed, and before anything is sent.
        tocar(d->botonConvertir());
        auto* dlg = dialogo<ConvertirEnVentaDialog>();
        ASSERT_NE(dlg, nullptr);
        tocar(dlg->selector()->botones()[4]);  // cuenta corriente
        tocar(dlg->botonConfirmar());
        procesarEventos(5);
        EXPECT_EQ(snack(), RemitoDetailScreen::kSinCliente);
        EXPECT_TRUE(backend.requestsTo("POST", "/remitos/r-1/convertir-venta").isEmpty());
    }
}

TEST_F(Remitos, convertirSinClienteACuentaCorrienteSeRechazaYLoDemasSeEnvia) {
    auto* d = detalle(remito({{"cliente", nullptr}}));
    // Runs the dialog from the start for one payment method. It has to return nothing for the
    // assertion inside to compile, and a failure there ends the lambda and not the test.
    auto elegir = [&](int boton) {
        tocar(d->botonConvertir());
        auto* dlg = dialogo<ConvertirEnVentaDialog>();
        ASSERT_NE(dlg, nullptr);
        tocar(dlg->selector()->botones()[boton]);
        tocar(dlg->botonConfirmar());
        procesarEventos(5);
    };
    elegir(4);  // cuenta corriente
    EXPECT_EQ(snack(), RemitoDetailScreen::kSinCliente);
    EXPECT_TRUE(backend.requestsTo("POST", "/remitos/r-1/convertir-venta").isEmpty());

    // The handler runs while the request is on its way, the one moment at which the button can be
    // seen disabled.
    backend.on("POST", "/remitos/r-1/convertir-venta", [&](const FakeRequest&) {
        EXPECT_FALSE(d->botonConvertir()->isEnabled());  // one request at a time
        return FakeResponse::json(201, venta({{"id", "v-9"}}));
    });
    // The sale's page opens after the conversion and reads its own record, so it needs this route.
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, venta({{"id", "v-9"}})));
    elegir(1);  // tarjeta
    ASSERT_TRUE(esperarHasta([&] { return tope<VentaDetailScreen>() != nullptr; }));
    EXPECT_EQ(tope<VentaDetailScreen>()->ventaId(), QStringLiteral("v-9"));
    const auto pedidos = backend.requestsTo("POST", "/remitos/r-1/convertir-venta");
    ASSERT_EQ(pedidos.size(), 1);
    const Json cuerpo = pedidos[0].json();
    // The dialog was given only a payment method; the receipt type goes out without being chosen
    // here.
    EXPECT_EQ(cuerpo["tipo_comprobante"], "X");
    EXPECT_EQ(cuerpo["forma_pago"], "tarjeta");
    EXPECT_TRUE(cuerpo.contains("device_id"));
}

// The sale made from a customer's note moves that customer's account: its sales, totals and account are read again.
TEST_F(Remitos, laVentaDeUnRemitoConClienteReleeSuCuenta) {
    auto* d = detalle(remito());
    // Called before the sale so that the customer's data is already held. The same 3 is expected
    // after it, and that takes a sale that makes all of it be read again.
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
    // The id of the customer comes from this answer: the note itself gives only the name.
    backend.on(
        "POST", "/remitos/r-1/convertir-venta",
        FakeResponse::json(201, venta({{"id", "v-9"}, {"forma_pago", "cuenta_corriente"}, {"cliente_id", "c-1"}})));
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, venta({{"id", "v-9"}})));
    tocar(d->botonConvertir());
    auto* dlg = dialogo<ConvertirEnVentaDialog>();
    ASSERT_NE(dlg, nullptr);
    tocar(dlg->selector()->botones()[4]);  // cuenta corriente
    tocar(dlg->botonConfirmar());
    ASSERT_TRUE(esperarHasta([&] { return tope<VentaDetailScreen>() != nullptr; }));
    EXPECT_EQ(leerCuentaDelCliente(QStringLiteral("c-1")), 3);
}

// The sale may have been made although its answer was lost: the note (now converted, or not) is read again, and
// the person is told to check before converting it again.
TEST_F(Remitos, unaConversionSinRespuestaReleeElRemitoYLoDice) {
    auto* d = detalle(remito());
    backend.on("POST", "/remitos/r-1/convertir-venta", FakeResponse::drop());
    // The load of the page has already read the note; forgetting it makes the 1 expected below the
    // read after the failure.
    backend.clearRequests();
    tocar(d->botonConvertir());
    auto* dlg = dialogo<ConvertirEnVentaDialog>();
    ASSERT_NE(dlg, nullptr);
    // No payment method is picked: the one the dialog starts with can be confirmed.
    tocar(dlg->botonConfirmar());
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(),
              QStringLiteral("No sabemos si la venta quedó registrada: revisá la lista antes de intentar de nuevo."));
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/remitos/r-1").size() == 1; }));
    EXPECT_EQ(tope<RemitoDetailScreen>(), d);
    // The page is still the note's and no longer busy, so a second attempt is possible.
    EXPECT_FALSE(d->ocupado());
}

// Converting again after a lost answer is refused when the first one made the sale: the note, read again, names
// its sale, and that sale's page opens as if the first answer had come.
TEST_F(Remitos, reconvertirTrasUnaRespuestaPerdidaAbreLaVentaHecha) {
    auto* d = detalle(remito());
    backend.on("POST", "/remitos/r-1/convertir-venta", FakeResponse::drop());
    backend.clearRequests();
    tocar(d->botonConvertir());
    tocar(dialogo<ConvertirEnVentaDialog>()->botonConfirmar());
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    // The route still gives the note as in force, so after the new read the button is there again.
    // All three conditions are awaited because the second attempt needs a page that has finished
    // with the first.
    ASSERT_TRUE(esperarHasta([&] {
        return backend.requestsTo("GET", "/remitos/r-1").size() == 1 && !d->ocupado() && d->botonConvertir() != nullptr;
    }));
    procesarEventos(10);
    // From here the server behaves as if the lost request had made the sale: it refuses a second
    // conversion and gives the note as converted, with the id of its sale.
    backend.on("POST", "/remitos/r-1/convertir-venta",
               FakeResponse::json(422, Json{{"message", "El remito ya fue convertido."}}));
    backend.on("GET", "/remitos/r-1", FakeResponse::json(200, remito({{"estado", "convertido"}, {"venta_id", "v-9"}})));
    backend.on("GET", "/ventas/v-9", FakeResponse::json(200, venta({{"id", "v-9"}})));
    // The page has not read the note since the routes changed, so it still offers the conversion.
    tocar(d->botonConvertir());
    auto* dlg = dialogo<ConvertirEnVentaDialog>();
    ASSERT_NE(dlg, nullptr);
    tocar(dlg->selector()->botones()[1]);  // another method than the first time
    tocar(dlg->botonConfirmar());
    VentaDetailScreen* venta = nullptr;
    // The pointer is set inside the condition, so it is valid once the wait succeeds.
    ASSERT_TRUE(esperarHasta([&] { return (venta = tope<VentaDetailScreen>()) != nullptr; }));
    EXPECT_EQ(venta->ventaId(), QStringLiteral("v-9"));
    // The lost request and the refused one; finding the sale must not take a third.
    EXPECT_EQ(backend.requestsTo("POST", "/remitos/r-1/convertir-venta").size(), 2);
}

TEST_F(Remitos, anularConMotivoRecargaYUnRechazoLoDice) {
    auto* d = detalle(remito());
    // Opens the dialog from the page each time and confirms it with the given reason.
    auto pedir = [&](const QString& motivo) {
        tocar(d->botonAnular());
        auto* dlg = dialogo<MotivoAnulacionDialog>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->title(), QStringLiteral("Anular remito"));
        dlg->campoMotivo()->setText(motivo);
        tocar(dlg->botonAnular());
        procesarEventos(5);
    };
    // A reason of only spaces is not sent.
    pedir(QStringLiteral("  "));
    EXPECT_TRUE(backend.requestsTo("POST", "/remitos/r-1/anular").isEmpty());

    backend.on("POST", "/remitos/r-1/anular", FakeResponse::json(422, Json{{"message", "Ya se facturó"}}));
    pedir(QStringLiteral("Se devolvió todo"));
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    // The server's own message is shown after the fixed start of the text.
    EXPECT_EQ(snack(), QStringLiteral("No se pudo anular: Ya se facturó"));

    const Json anulado = remito({{"estado", "anulado"}, {"motivo_anulacion", "Se devolvió todo"}});
    // The note becomes voided when the request arrives: the handler changes the GET route before
    // it answers, so a read made after the answer finds the new state and one made before it would
    // not.
    backend.on("POST", "/remitos/r-1/anular", [&, anulado](const FakeRequest&) {
        backend.on("GET", "/remitos/r-1", FakeResponse::json(200, anulado));
        return FakeResponse::json(200, anulado);
    });
    pedir(QStringLiteral("Se devolvió todo"));
    // The reason is shown only for a voided note, so its label tells that the page has the new
    // record. By then both actions have to be gone.
    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "motivoAnulacion") != nullptr; }));
    EXPECT_EQ(texto(d, "chipEstado"), QStringLiteral("Anulado"));
    EXPECT_EQ(d->botonAnular(), nullptr);
    EXPECT_EQ(d->botonConvertir(), nullptr);
}

}  // namespace
}  // namespace detalle_test
