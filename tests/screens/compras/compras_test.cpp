// Purchases over the fake backend: the row texts, the list and its "+", the line dialog, the form (supplier
// search, the line rule, the body, its refusals), the detail and voiding.
#include "screens/comun/compra_list_item.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/compras/proveedor_selector_field.h"

#include "core/platform/fakes/fake_timers.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "providers/base/plataforma_providers.h"
#include "providers/compras_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/lista_de_lineas.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/ventas/detalle_fixture.h"
#include "support/id_enviado.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace detalle_test {
namespace {

using namespace std::chrono_literals;

// The size is taken before datos is moved into the object; read afterwards it would no longer be
// the number of rows. It is a single page, the first and the last at once.
Json pagina(Json datos) {
    const auto n = datos.size();
    return Json{{"data", std::move(datos)}, {"current_page", 1}, {"last_page", 1}, {"total", n}};
}

// Amounts are in hundredths and the subtotal follows from the other two: 3 at 100000 give 300000.
Json lineaDeCompra(const char* descripcion, qint64 cantidad, qint64 precio) {
    return Json{{"articulo", Json{{"descripcion", descripcion}}},
                {"cantidad", cantidad},
                {"precio_unitario", precio},
                {"subtotal", cantidad * precio}};
}

// Purchase "co-1" from "Distribuidora Sur", paid in cash; `extra` keys are set over it.
Json compra(Json extra = Json::object()) {
    // The total is the sum of the lines, 3 x 100000 + 25000 = 325000; a change through `extra`
    // does not recompute it. The supplier has a name but no id, which the test of the supplier's
    // account depends on.
    Json c{{"id", "co-1"},
           {"total", 325000},
           {"forma_pago", "efectivo"},
           {"estado", "completada"},
           {"created_at", "2025-03-04T13:05:00Z"},
           {"numero_factura", "A-0001-00001234"},
           {"proveedor", Json{{"nombre", "Distribuidora Sur"}}},
           {"usuario", Json{{"name", "Ana"}}},
           {"items", Json::array({lineaDeCompra("Alimento balanceado 3 kg", 3, 100000),
                                  lineaDeCompra("Pipeta antipulgas", 1, 25000)})}};
    // Each extra key replaces the whole value at the top level, nested objects included. A null is
    // stored as null and does not remove the key, which is how the cases without supplier or date
    // are made.
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    return c;
}

ArticuloModel articuloDe(const char* id, const char* descripcion, qint64 costo, qint64 venta) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioCosto = costo;
    a.precioVenta = venta;
    return a;
}

TEST(CompraListItemTest, textosDeLaFila) {
    struct Caso {
        const char* nombre;
        Json extra;
        const char* titulo;
        const char* subtitulo;
        bool anulada;
    };
    // The purchase's time is in UTC and the row shows the local date, so the expected date is
    // converted the same way and the test holds in any time zone.
    const QString fecha = QDateTime(QDate(2025, 3, 4), QTime(13, 5), Qt::UTC).toLocalTime().toString("dd/MM/yyyy");
    // What stands in for missing data: "Compra" for the supplier, "-" for the date, and nothing
    // for the invoice, whether its number is null or empty. A payment method with no label is
    // shown as its code.
    const Caso casos[] = {
        {"completa", Json::object(), "Distribuidora Sur", "%1 · Efectivo · Fact. A-0001-00001234", false},
        {"sin proveedor, fecha ni factura",
         Json{{"proveedor", nullptr},
              {"created_at", nullptr},
              {"numero_factura", nullptr},
              {"forma_pago", "cuenta_corriente"}},
         "Compra", "- · Cuenta corriente", false},
        {"anulada, un medio desconocido", Json{{"estado", "anulada"}, {"forma_pago", "cheque"}, {"numero_factura", ""}},
         "Distribuidora Sur", "%1 · cheque", true},
        {"tarjeta", Json{{"forma_pago", "tarjeta"}}, "Distribuidora Sur", "%1 · Tarjeta · Fact. A-0001-00001234",
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CompraListItem fila(CompraModel::fromJson(compra(caso.extra)), {});
        EXPECT_EQ(fila.titulo(), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(fila.lineas(), QStringList{QString::fromUtf8(caso.subtitulo).arg(fecha)});
        EXPECT_EQ(fila.findChild<QLabel*>(QStringLiteral("final"))->text(), QStringLiteral("$3250.00"));
        // The mark does not exist on a purchase that stands. A voided one keeps its amount, so the
        // total above is the same in all the cases.
        EXPECT_EQ(fila.marcaAnulada() != nullptr, caso.anulada);
        if (caso.anulada) EXPECT_EQ(fila.marcaAnulada()->text(), QStringLiteral("Anulada"));
    }
}

TEST(CompraItemDialogTest, leeLaCantidadYElCosto) {
    // A quantity is a whole number from 1 to 99999, blanks around it allowed. "0" and "100000" are
    // just outside and give no value, and "1.5" is refused instead of being cut to 1.
    const std::pair<const char*, std::optional<qint64>> cantidades[] = {{"3", 3},
                                                                        {" 12 ", 12},
                                                                        {"0", std::nullopt},
                                                                        {"-1", std::nullopt},
                                                                        {"1.5", std::nullopt},
                                                                        {"dos", std::nullopt},
                                                                        {"", std::nullopt},
                                                                        {"99999", 99999},
                                                                        {"100000", std::nullopt}};
    for (const auto& [texto, esperado] : cantidades)
        EXPECT_EQ(CompraItemDialog::leerCantidad(QString::fromLatin1(texto)), esperado) << texto;
    // The cost is read into hundredths with comma or point as the decimal mark: "12,5" gives 1250,
    // and "12,345" rounds to 1235. A point before three digits groups thousands, so "1.500" is
    // 150000. Zero is a valid cost; a negative or blank one is not, unlike the customer's credit
    // limit, where blank means none.
    const std::pair<const char*, std::optional<qint64>> costos[] = {{"12,5", 1250},
                                                                    {"12.50", 1250},
                                                                    {"0", 0},
                                                                    {" 1234.56 ", 123456},
                                                                    {"12,345", 1235},
                                                                    {"-1", std::nullopt},
                                                                    {"", std::nullopt},
                                                                    {"abc", std::nullopt},
                                                                    {"1.500", 150000},
                                                                    {"1.234,50", 123450},
                                                                    {"1,234.56", std::nullopt},
                                                                    {"1.000.000.000", std::nullopt}};
    for (const auto& [texto, esperado] : costos)
        EXPECT_EQ(CompraItemDialog::leerCosto(QString::fromLatin1(texto)), esperado) << texto;
}

// Drives the purchase screens through the dialogs and rows a person would use. Tests that open the
// line dialog or search for a supplier start with iniciarConTimers, so that time passes only when
// esperar moves the fake clock.
class Compras : public DetalleTest {
protected:
    // Like iniciar(), with the search pause driven by hand.
    void iniciarConTimers(std::optional<UserModel> u) {
        // Whatever an earlier start left open is closed before the container and the shell are
        // replaced; a test with several cases calls this once for each of them.
        cerrar();
        auto overrides = testing_support::overridesDeDatos(backend, dir.path(), &sandbox);
        overrides.push_back(authControllerProvider.overrideWith([u] { return std::make_shared<SesionFija>(u); }));
        // The empty deleter is needed because the timers are a member of the fixture: the
        // container shares the pointer but must not destroy the object.
        overrides.push_back(
            temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {})));
        // With retries off a failed read stays failed and is asked for once, which the tests that
        // count requests rely on.
        c = std::make_unique<ScopedContainer>(ProviderContainerOptions{.retries = false}, std::move(overrides));
        shell = std::make_unique<AppShell>();
        shell->resize(1280, 800);
        ui_test::mostrarActiva(shell.get());
    }
    // Moves the fake clock and then runs the event loop, so that what a timer set off can go on.
    // It hides the function of the same name that waits for a future, which is why that one is
    // called with its namespace.
    void esperar(std::chrono::milliseconds t) {
        timers.avanzar(t);
        procesarEventos();
    }
    template <typename T>
    T* dialogo() const {
        // Null when no dialog is open and also when the one on top is of another type.
        return qobject_cast<T*>(dialogos()->superior());
    }
    // Fills in the open line dialog and presses its button. The result is null when the line was
    // taken and the dialog closed, and the dialog itself when the entry was refused. A null with
    // no dialog open at the start is reported by the expectation.
    CompraItemDialog* confirmarLinea(const QString& cantidad, const QString& precio) {
        auto* d = dialogo<CompraItemDialog>();
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->campoCantidad()->setText(cantidad);
        d->campoPrecio()->setText(precio);
        tocar(d->botonAgregar());
        procesarEventos(5);
        return dialogo<CompraItemDialog>();  // still open when refused
    }
    static QStringList lineas(const CompraFormScreen* f) {
        QStringList r;
        for (const QWidget* fila : f->listaDeLineas()->filas()) {
            // The rows are held as plain widgets; the cast relies on this list being filled with
            // FilaDeLista alone.
            const auto* l = static_cast<const FilaDeLista*>(fila);
            r << l->titulo() + QStringLiteral(" | ") + l->lineas().join(QString()) + QStringLiteral(" | ") +
                     texto(fila, "final");
        }
        return r;
    }

    // Supplier `id`'s purchases and account read now, as its detail keeps them; how many of the two were asked
    // of the backend for it (0 while they are fresh, 2 once a write marked them stale).
    int leerCuentaDelProveedor(const QString& id) {
        const QString base = QStringLiteral("/proveedores/") + id;
        backend.on("GET", base + QStringLiteral("/compras"), FakeResponse::json(200, pagina(Json::array())));
        backend.on("GET", base + QStringLiteral("/cuenta-corriente"),
                   FakeResponse::json(200, Json{{"saldo", 0}, {"movimientos", pagina(Json::array())}}));
        // Counts the reads beneath this supplier. The slash at the end leaves out the supplier's
        // own record and also ids that merely begin alike: "pr-10" is not counted for "pr-1".
        const auto pedidos = [&] {
            int n = 0;
            for (const auto& r : backend.requests())
                n += r.method == "GET" && r.path.startsWith(base + QLatin1Char('/'));
            return n;
        };
        // The count is a difference, so the function can be called again in a test without
        // clearing the requests. A provider that still holds its value answers from it and adds
        // nothing.
        const int antes = pedidos();
        auto& cont = c->container();
        testing_support::esperar(cont.read(proveedorComprasProvider(id).future()));
        testing_support::esperar(cont.read(proveedorCuentaCorrienteProvider(id).future()));
        return pedidos() - antes;
    }

    // One clock for the whole test: starting again within a test does not set it back.
    FakeTimerSource timers;
};

TEST_F(Compras, laListaMuestraLaPrimeraPaginaYElMasSegunElPermiso) {
    backend.on(
        "GET", "/compras",
        FakeResponse::json(200, pagina(Json::array({compra(), compra({{"id", "co-2"}, {"estado", "anulada"}})}))));
    iniciar(cajero({"ingresar_compras"}));
    auto* l = abrir(new ComprasListScreen());
    ASSERT_TRUE(esperarHasta([&] { return l->filas().size() == 2; }));
    EXPECT_EQ(l->marco()->titulo(), QStringLiteral("Compras"));
    EXPECT_EQ(l->marco()->seccion(), AppSection::compras);
    // This list names its page even on the first request.
    EXPECT_EQ(backend.requestsTo("GET", "/compras").at(0).queryValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(l->filas()[1]->marcaAnulada()->text(), QStringLiteral("Anulada"));
    EXPECT_TRUE(l->botonAgregar()->isVisible());
    EXPECT_FALSE(l->vacia());

    // Registered here because the detail asks for the purchase by its id when the row is tapped;
    // the list's answer is not enough for it.
    backend.on("GET", "/compras/co-2", FakeResponse::json(200, compra({{"id", "co-2"}})));
    tocar(l->filas()[1]);
    auto* d = tope<CompraDetailScreen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->compraId(), QStringLiteral("co-2"));
    // The detail covers the list and has to go before the "+" can be tapped.
    nav()->remove(d);
    procesarEventos();

    tocar(l->botonAgregar());
    EXPECT_NE(tope<CompraFormScreen>(), nullptr);
}

TEST_F(Compras, listaVaciaSinPermisoYSesionCerrada) {
    backend.on("GET", "/compras", FakeResponse::json(200, pagina(Json::array())));
    iniciar(cajero({"consultar_ventas"}));
    auto* l = abrir(new ComprasListScreen());
    // An empty answer still counts as data. Waiting for that page first matters, since a list that
    // is still loading has no rows either.
    ASSERT_TRUE(esperarHasta([&] { return l->panel()->pagina() == AsyncPane::Pagina::datos; }));
    procesarEventos(5);
    EXPECT_TRUE(l->vacia());
    EXPECT_FALSE(l->botonAgregar()->isVisible());
    // Signing out while the list is open must lead to the login page, without the list being
    // closed by hand.
    cerrarSesion();
    EXPECT_NE(tope<LoginScreen>(), nullptr);
}

TEST_F(Compras, elDialogoDeLineaEmpiezaEnElCostoYUnaEntradaIlegibleLoDejaAbierto) {
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    // Adding an article does not create a line yet: it opens the dialog, and the line exists once
    // that is accepted. The event loop runs in between so that the dialog is open and has the
    // focus.
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
    procesarEventos();
    auto* d = dialogo<CompraItemDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Alimento balanceado 3 kg"));
    EXPECT_EQ(d->campoCantidad()->text(), QStringLiteral("1"));
    EXPECT_EQ(d->campoPrecio()->text(), QStringLiteral("10.00"));  // the cost, not the selling price
    EXPECT_TRUE(d->campoCantidad()->lineEdit()->hasFocus());
    // The same dialog stays open through all the pairs, each one typed over the last. Each has one
    // bad part, the quantity in the first three and the cost in the other two.
    for (const auto& [cantidad, precio] :
         {std::pair{"0", "10"}, {"1.5", "10"}, {"tres", "10"}, {"3", "-1"}, {"3", "x"}}) {
        SCOPED_TRACE(cantidad);
        EXPECT_NE(confirmarLinea(QString::fromLatin1(cantidad), QString::fromLatin1(precio)), nullptr);
    }
    EXPECT_TRUE(f->lineas().isEmpty());
    // A null result means that the dialog closed, that is, the line was accepted.
    EXPECT_EQ(confirmarLinea(QStringLiteral("3"), QStringLiteral("0")), nullptr);  // a cost of 0 is one
    ASSERT_EQ(f->lineas().size(), 1);
    EXPECT_EQ(f->lineas()[0].precioUnitario, 0);
}

TEST_F(Compras, unArticuloElegidoDeNuevoEditaSuLineaEnSuLugar) {
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    EXPECT_EQ(texto(f, "sinLineas"), QStringLiteral("Todavía no agregaste artículos"));
    // The lines are 3 x 10 = 30 and 1 x 2,5 = 2.50, so the total is 32.50. The first line is
    // entered at the article's own cost and the second below it, 2.50 against 3.00.
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
    procesarEventos();
    confirmarLinea(QStringLiteral("3"), QStringLiteral("10"));
    f->agregarArticulo(articuloDe("a-2", "Pipeta antipulgas", 300, 500));
    procesarEventos();
    confirmarLinea(QStringLiteral("1"), QStringLiteral("2,5"));
    EXPECT_EQ(lineas(f),
              QStringList({"Alimento balanceado 3 kg | 3 x $10.00 | $30.00", "Pipeta antipulgas | 1 x $2.50 | $2.50"}));
    EXPECT_EQ(f->textoTotal()->text(), QStringLiteral("$32.50"));

    // The article is recognised by its id. The dialog opens with the line's quantity, 3, where a
    // new line would start at 1; the cost is 10.00 either way, so the quantity is what tells the
    // two apart.
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
    procesarEventos();
    auto* d = dialogo<CompraItemDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->campoCantidad()->text(), QStringLiteral("3"));
    EXPECT_EQ(d->campoPrecio()->text(), QStringLiteral("10.00"));
    confirmarLinea(QStringLiteral("5"), QStringLiteral("9"));
    // The new values replace the old ones, 5 and not 3 + 5, and the line keeps its first place
    // instead of moving to the end.
    EXPECT_EQ(lineas(f),
              QStringList({"Alimento balanceado 3 kg | 5 x $9.00 | $45.00", "Pipeta antipulgas | 1 x $2.50 | $2.50"}));

    // A tap on a row edits it; its close button removes it at once.
    tocar(qobject_cast<QAbstractButton*>(f->listaDeLineas()->filas()[1]));
    ASSERT_NE(dialogo<CompraItemDialog>(), nullptr);
    // Closing the dialog without accepting leaves the line as it was.
    dialogo<CompraItemDialog>()->cerrar();
    procesarEventos();
    // Removing goes by the row, with no question asked; the total is worked out again from what is
    // left.
    tocar(f->listaDeLineas()->filas()[0]->findChild<QToolButton*>(QStringLiteral("quitar")));
    procesarEventos(5);
    EXPECT_EQ(lineas(f), QStringList({"Pipeta antipulgas | 1 x $2.50 | $2.50"}));
    EXPECT_EQ(f->textoTotal()->text(), QStringLiteral("$2.50"));
}

TEST_F(Compras, registrarPideProveedorYLineasYEnviaElCuerpo) {
    backend.on(
        "GET", "/proveedores",
        FakeResponse::json(
            200,
            pagina(Json::array({Json{{"id", "p-1"}, {"nombre", "Distribuidora Sur"}, {"cuit", "30-12345678-9"}}}))));
    backend.on("POST", "/compras", FakeResponse::json(201, compra()));
    backend.on("GET", "/compras", FakeResponse::json(200, pagina(Json::array())));
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    // Both the supplier and the lines are missing here, and the message is about the supplier:
    // that check comes first. The one about the lines shows up below, once a supplier is chosen.
    f->botonRegistrar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QStringLiteral("Elegí un proveedor"));

    EXPECT_EQ(f->campoProveedor()->campo()->text(), QStringLiteral("Elegí un proveedor"));
    QTest::mouseClick(f->campoProveedor()->campo()->lineEdit(), Qt::LeftButton);
    procesarEventos();
    auto* buscador = dialogo<ProveedorBuscadorDialog>();
    ASSERT_NE(buscador, nullptr);
    EXPECT_EQ(buscador->title(), QStringLiteral("Elegir proveedor"));
    QTest::keyClicks(buscador->caja(), QStringLiteral("dis"));
    // Moves the clock just far enough for the search to be sent; before that the typed text has
    // asked for nothing.
    esperar(350ms);
    ASSERT_TRUE(esperarHasta([&] { return buscador->filas().size() == 1; }));
    tocar(buscador->filas()[0]);
    EXPECT_EQ(f->campoProveedor()->campo()->text(), QStringLiteral("Distribuidora Sur"));

    f->botonRegistrar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QStringLiteral("Agregá al menos un artículo"));
    EXPECT_TRUE(backend.requestsTo("POST", "/compras").isEmpty());

    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
    procesarEventos();
    confirmarLinea(QStringLiteral("3"), QStringLiteral("10"));
    // An invoice number of blanks counts as none: the key is missing from the list of keys below,
    // rather than sent empty.
    f->campoFactura()->setText(QStringLiteral("   "));
    // The third button is the account payment. The cost switch starts on, so a single tap turns it
    // off and the body carries false.
    tocar(f->selectorPago()->botones()[2]);
    tocar(f->interruptorCosto());
    EXPECT_EQ(f->formaPago(), QStringLiteral("cuenta_corriente"));
    EXPECT_FALSE(f->actualizaCosto());
    f->botonRegistrar()->click();
    // The form closing is the sign that the purchase was taken; the request is examined after
    // that.
    ASSERT_TRUE(esperarHasta([&] { return tope<CompraFormScreen>() == nullptr; }));
    const auto pedidos = backend.requestsTo("POST", "/compras");
    ASSERT_EQ(pedidos.size(), 1);
    const Json cuerpo = pedidos[0].json();
    // The names are compared in order and as a whole, so an added or missing key fails. The id is
    // only checked for being there, and the device's id by its key alone, as neither has a value
    // known beforehand.
    QStringList claves;
    for (auto it = cuerpo.begin(); it != cuerpo.end(); ++it) claves << QString::fromStdString(it.key());
    EXPECT_EQ(claves, QStringList({"id", "proveedor_id", "forma_pago", "actualiza_costo", "device_id", "items"}));
    EXPECT_FALSE(testing_support::idEnviado(cuerpo).isEmpty());
    EXPECT_EQ(cuerpo["proveedor_id"], "p-1");
    EXPECT_EQ(cuerpo["forma_pago"], "cuenta_corriente");
    EXPECT_EQ(cuerpo["actualiza_costo"], false);
    // The cost typed as 10 travels as 1000 hundredths. No subtotal or total is sent with the line.
    EXPECT_EQ(cuerpo["items"], Json::array({Json{{"articulo_id", "a-1"}, {"cantidad", 3}, {"precio_unitario", 1000}}}));
}

// A refusal keeps the form as typed; a purchase whose answer was lost or unreadable may have been taken: the
// list is read again and the person is told to check it before trying again. Trying again from the form sends the
// same purchase, with the same id.
TEST_F(Compras, unFalloConservaElFormularioYSiPudoQuedarRegistradaRecargaLaLista) {
    const QString incierto =
        QStringLiteral("No sabemos si la compra quedó registrada: revisá la lista antes de intentar de nuevo.");
    // lecturasDeLaLista separates the two kinds of failure. A 422 is a clear no, so the list read
    // before the attempt is still good and the count stays at 1. With no answer, or with a 201
    // holding just an id, the purchase may exist, so the list is marked stale and the next read
    // makes it 2.
    const struct {
        const char* nombre;
        FakeResponse respuesta;
        QString snack;
        int lecturasDeLaLista;
    } casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "El proveedor está inactivo"}}),
         QStringLiteral("No se pudo guardar: El proveedor está inactivo"), 1},
        {"sin respuesta", FakeResponse::drop(), incierto, 2},
        {"registro ilegible", FakeResponse::json(201, Json{{"id", "co-1"}}), incierto, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Routes and requests are cleared because the cases use the same paths with other answers,
        // and because the counts below start from nothing.
        backend.clearRoutes();
        backend.clearRequests();
        backend.on("GET", "/compras", FakeResponse::json(200, pagina(Json::array())));
        backend.on("POST", "/compras", caso.respuesta);
        iniciarConTimers(duena());
        // Reads the list once before the attempt. Without it the read after the failure would be
        // the first one and would say nothing about whether the list had been marked stale.
        testing_support::esperar(c->container().read(comprasListProvider.future()));
        auto* f = abrir(new CompraFormScreen());
        ProveedorModel p;
        p.id = QStringLiteral("p-1");
        p.nombre = QStringLiteral("Distribuidora Sur");
        // The supplier is given directly, without the search dialog, which has its own tests.
        f->elegirProveedor(p);
        f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
        procesarEventos();
        confirmarLinea(QStringLiteral("3"), QStringLiteral("10"));
        f->campoFactura()->setText(QStringLiteral(" F-12 "));
        f->botonRegistrar()->click();
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.snack);
        EXPECT_EQ(tope<CompraFormScreen>(), f);
        EXPECT_EQ(f->lineas().size(), 1);
        EXPECT_FALSE(f->ocupado());
        EXPECT_EQ(backend.requestsTo("POST", "/compras").at(0).json()["numero_factura"], "F-12");
        // This read reaches the backend only if the failure discarded the earlier value; otherwise
        // it is answered from what is held.
        testing_support::esperar(c->container().read(comprasListProvider.future()));
        EXPECT_EQ(backend.requestsTo("GET", "/compras").size(), caso.lecturasDeLaLista);
        // Registering again from the same form is the same purchase tried again: it carries the same id.
        f->botonRegistrar()->click();
        // Waiting for the request alone is not enough: the form must also have dealt with the
        // answer before the next case closes this page.
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", "/compras").size() == 2 && !f->ocupado(); }));
        const auto pedidos = backend.requestsTo("POST", "/compras");
        EXPECT_FALSE(testing_support::idEnviado(pedidos[0].json()).isEmpty());
        EXPECT_EQ(testing_support::idEnviado(pedidos[1].json()), testing_support::idEnviado(pedidos[0].json()));
    }
}

// A person types the quantity right after the line dialog opens from the search (Enter, as a scanner ends a code).
TEST_F(Compras, laCantidadTomaLoQueSeTipeaAlAbrirElDialogo) {
    backend.on("GET", "/articulos",
               FakeResponse::json(200, pagina(Json::array({Json{{"id", "a-1"},
                                                                {"descripcion", "Alimento balanceado 3 kg"},
                                                                {"precio_costo", 1000},
                                                                {"precio_venta", 1800}}}))));
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    QLineEdit* caja = f->busqueda()->caja();
    // The focus arrives as it would from a click in the search box, which the dialog then has to
    // take over.
    caja->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(caja, QStringLiteral("779"));
    // The fake clock is never moved in this test, so Enter has to run the search at once, without
    // the pause that typing waits for. The single article found opens the line dialog directly.
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_TRUE(esperarHasta([&] { return dialogo<CompraItemDialog>() != nullptr; }));
    procesarEventos();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("3"));  // where the window's focus is
    // The dialog starts with "1". The result is "3" and not "13" or "31", so the first key
    // replaces the starting quantity, which therefore has to be selected when the dialog opens.
    EXPECT_EQ(dialogo<CompraItemDialog>()->campoCantidad()->text(), QStringLiteral("3"));
}

// Lines that sum past $ 999.999.999,99 are not sent; at the bound they are.
TEST_F(Compras, unTotalPorEncimaDelMaximoNoSeRegistra) {
    backend.on("POST", "/compras", FakeResponse::json(201, compra()));
    backend.on("GET", "/compras", FakeResponse::json(200, pagina(Json::array())));
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    ProveedorModel p;
    p.id = QStringLiteral("p-1");
    p.nombre = QStringLiteral("Distribuidora Sur");
    f->elegirProveedor(p);
    f->agregarArticulo(articuloDe("a-1", "Alimento balanceado 3 kg", 1000, 1800));
    procesarEventos();
    // Each line is within the limits by itself; only their sum goes over. In hundredths,
    // 99999999998 plus 2 x 1 is 100000000000, one more than the highest total.
    confirmarLinea(QStringLiteral("1"), QStringLiteral("999.999.999,98"));
    f->agregarArticulo(articuloDe("a-2", "Pipeta antipulgas", 300, 500));
    procesarEventos();
    confirmarLinea(QStringLiteral("2"), QStringLiteral("0,01"));
    ASSERT_EQ(f->lineas().size(), 2);
    f->botonRegistrar()->click();
    procesarEventos();
    EXPECT_EQ(snack(), QStringLiteral("El total supera el máximo permitido."));
    EXPECT_TRUE(backend.requestsTo("POST", "/compras").isEmpty());
    EXPECT_EQ(tope<CompraFormScreen>(), f);

    // Choosing the second article again edits its line. With quantity 1 the sum is 99999999999,
    // exactly the bound, and the purchase goes out, so the limit itself is included.
    f->agregarArticulo(articuloDe("a-2", "Pipeta antipulgas", 300, 500));
    procesarEventos();
    confirmarLinea(QStringLiteral("1"), QStringLiteral("0,01"));
    EXPECT_EQ(f->textoTotal()->text(), QStringLiteral("$999999999.99"));
    f->botonRegistrar()->click();
    ASSERT_TRUE(esperarHasta([&] { return tope<CompraFormScreen>() == nullptr; }));
    EXPECT_EQ(backend.requestsTo("POST", "/compras").size(), 1);
}

TEST_F(Compras, laBusquedaDeProveedoresEsperaLaPausaYNadaTrasCerrar) {
    backend.on("GET", "/proveedores", FakeResponse::json(200, pagina(Json::array())));
    iniciarConTimers(duena());
    auto* f = abrir(new CompraFormScreen());
    f->campoProveedor()->elegir();
    procesarEventos();
    auto* buscador = dialogo<ProveedorBuscadorDialog>();
    ASSERT_NE(buscador, nullptr);
    // Blanks alone do not start a search, however long the wait.
    QTest::keyClicks(buscador->caja(), QStringLiteral("   "));
    esperar(400ms);
    QTest::keyClicks(buscador->caja(), QStringLiteral("a"));
    esperar(300ms);
    // The second letter comes 300 ms after the first and starts the wait again. By the next check
    // 600 ms have passed since "a" but only 300 since "b", so nothing has been sent; 50 more
    // complete the pause of 350.
    QTest::keyClicks(buscador->caja(), QStringLiteral("b"));
    esperar(300ms);
    EXPECT_TRUE(backend.requestsTo("GET", "/proveedores").isEmpty());  // the wait started again
    esperar(50ms);
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/proveedores").size() == 1; }));
    // There is one request for both letters, with the text as it was typed, leading blanks
    // included.
    EXPECT_EQ(backend.requestsTo("GET", "/proveedores")[0].queryValue(QStringLiteral("search")),
              QStringLiteral("   ab"));

    // A letter starts a new wait and Escape closes the dialog before it ends. A full second later
    // there is still a single request, so closing has to drop the pending search.
    QTest::keyClicks(buscador->caja(), QStringLiteral("c"));
    QTest::keyClick(buscador->caja(), Qt::Key_Escape);
    procesarEventos();
    esperar(1s);
    procesarEventos(10);
    EXPECT_EQ(backend.requestsTo("GET", "/proveedores").size(), 1);
}

TEST_F(Compras, elDetalleMuestraLaCompraYSoloAnulaQuienPuede) {
    struct Caso {
        const char* nombre;
        std::optional<UserModel> usuario;
        bool anulada;
        bool accion;
    };
    // Voiding needs the permission "ingresar_devoluciones"; being allowed to enter purchases is
    // not enough. On a purchase already voided the action is hidden even from the owner.
    const Caso casos[] = {
        {"sin devoluciones", cajero({"ingresar_compras"}), false, false},
        {"con devoluciones", cajero({"ingresar_devoluciones"}), false, true},
        {"anulada", duena(), true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        backend.on("GET", "/compras/co-1",
                   FakeResponse::json(
                       200, caso.anulada ? compra({{"estado", "anulada"}, {"motivo_anulacion", "Mercadería fallada"}})
                                         : compra()));
        iniciar(caso.usuario);
        auto* d = abrir(new CompraDetailScreen(QStringLiteral("co-1")));
        // The row with the total exists once the purchase has loaded, so it serves as the sign
        // that the rest can be read.
        ASSERT_TRUE(esperarHasta([&] { return hijo(d, "filaTotal") != nullptr; }));
        procesarEventos(5);
        EXPECT_EQ(d->accionAnular()->isVisible(), caso.accion);
        EXPECT_EQ(texto(d, "proveedor"), QStringLiteral("Distribuidora Sur"));
        EXPECT_EQ(hijo(d, "chipAnulada") != nullptr, caso.anulada);
        // The purchase's time comes in UTC and is shown as local time, so the expected text is
        // converted too.
        const QDateTime cuando = QDateTime(QDate(2025, 3, 4), QTime(13, 5), Qt::UTC).toLocalTime();
        EXPECT_EQ(texto(d, "fecha"), cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        EXPECT_EQ(texto(d, "usuario"), QStringLiteral("Cargada por: Ana"));
        EXPECT_EQ(texto(d, "factura"), QStringLiteral("Factura: A-0001-00001234"));
        EXPECT_EQ(texto(d, "formaPago"), QStringLiteral("Forma de pago: Efectivo"));
        if (caso.anulada)
            EXPECT_EQ(texto(d, "motivoAnulacion"), QStringLiteral("Motivo de anulación: Mercadería fallada"));
        QStringList filas;
        for (const QWidget* f : d->findChildren<QWidget*>(QStringLiteral("lineaCompra")))
            filas << texto(f, "titulo") + " | " + texto(f, "subtitulo") + " | " + texto(f, "subtotal");
        // The detail shows the lines in the order received, with hundredths turned into pesos:
        // 100000 is "$1000.00".
        EXPECT_EQ(filas, QStringList({"Alimento balanceado 3 kg | 3 x $1000.00 | $3000.00",
                                      "Pipeta antipulgas | 1 x $250.00 | $250.00"}));
        EXPECT_EQ(texto(hijo(d, "filaTotal"), "monto"), QStringLiteral("$3250.00"));
    }
}

TEST_F(Compras, anularConMotivoRecargaYUnRechazoLoDice) {
    backend.on("GET", "/compras/co-1", FakeResponse::json(200, compra()));
    iniciar(duena());
    auto* d = abrir(new CompraDetailScreen(QStringLiteral("co-1")));
    ASSERT_TRUE(esperarHasta([&] { return d->accionAnular()->isVisible(); }));

    // Goes through the void dialog from the button to the confirmation. The lambda returns nothing
    // because ASSERT_NE needs that; when it fails it leaves the lambda and not the test.
    auto pedir = [&](const QString& motivo) {
        tocar(d->accionAnular());
        auto* dlg = qobject_cast<MotivoAnulacionDialog*>(dialogos()->superior());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->title(), QStringLiteral("Anular compra"));
        dlg->campoMotivo()->setText(motivo);
        tocar(dlg->botonAnular());
    };
    // A reason made of blanks is no reason: confirming it sends no request.
    pedir(QStringLiteral("   "));
    procesarEventos(5);
    EXPECT_TRUE(backend.requestsTo("POST", "/compras/co-1/anular").isEmpty());

    backend.on("POST", "/compras/co-1/anular", FakeResponse::json(422, Json{{"message", "Ya se pagó"}}));
    pedir(QStringLiteral("Mercadería fallada"));
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo anular: Ya se pagó"));
    // After a refusal the action is available again, so the void can be tried once more, as
    // happens below.
    EXPECT_TRUE(d->accionAnular()->isEnabled());

    const Json anulada = compra({{"estado", "anulada"}, {"motivo_anulacion", "Mercadería fallada"}});
    // The handler runs while the request is being answered, so it can see that the action is
    // disabled at that moment. It also changes what the GET returns before answering, so a re-read
    // after the void finds the voided purchase. The record is captured by copy for the handler to
    // keep.
    backend.on("POST", "/compras/co-1/anular", [&, anulada](const FakeRequest&) {
        EXPECT_FALSE(d->accionAnular()->isEnabled());  // one request at a time
        backend.on("GET", "/compras/co-1", FakeResponse::json(200, anulada));
        return FakeResponse::json(200, anulada);
    });
    pedir(QStringLiteral(" Mercadería fallada "));
    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "chipAnulada") != nullptr; }));
    // The reason is trimmed before it is sent, and the body carries nothing else.
    EXPECT_EQ(backend.requestsTo("POST", "/compras/co-1/anular").last().json(),
              Json({{"motivo", "Mercadería fallada"}}));
    EXPECT_FALSE(d->accionAnular()->isVisible());
    EXPECT_EQ(snack(), QStringLiteral("Compra anulada"));
}

// A void changes what the supplier owes and its purchases, which stay read for the application's life: both
// are read again, although the purchase names its supplier only by name.
TEST_F(Compras, anularReleeLaCuentaYLasComprasDelProveedor) {
    backend.on("GET", "/compras/co-1", FakeResponse::json(200, compra({{"forma_pago", "cuenta_corriente"}})));
    iniciar(duena());
    // The first reading asks for both the purchases and the account, hence 2. The second asks for
    // nothing, which shows that the values are held and that a later 2 must come from the void.
    EXPECT_EQ(leerCuentaDelProveedor(QStringLiteral("pr-1")), 2);
    EXPECT_EQ(leerCuentaDelProveedor(QStringLiteral("pr-1")), 0);  // kept
    auto* d = abrir(new CompraDetailScreen(QStringLiteral("co-1")));
    ASSERT_TRUE(esperarHasta([&] { return d->accionAnular()->isVisible(); }));
    const Json anulada = compra({{"forma_pago", "cuenta_corriente"}, {"estado", "anulada"}});
    backend.on("POST", "/compras/co-1/anular", FakeResponse::json(200, anulada));
    // The GET is changed before the void is confirmed, so reading the purchase again afterwards
    // does not bring back the state from before.
    backend.on("GET", "/compras/co-1", FakeResponse::json(200, anulada));
    tocar(d->accionAnular());
    auto* dlg = qobject_cast<MotivoAnulacionDialog*>(dialogos()->superior());
    ASSERT_NE(dlg, nullptr);
    dlg->campoMotivo()->setText(QStringLiteral("Mercadería fallada"));
    tocar(dlg->botonAnular());
    // Waits for the message, because the supplier's data may be checked only once the void has
    // been dealt with.
    ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Compra anulada"); }));
    // The supplier "pr-1" appears nowhere in the purchase, and its data is still read again. The
    // void therefore has to discard the held accounts and purchases without knowing which supplier
    // is concerned.
    EXPECT_EQ(leerCuentaDelProveedor(QStringLiteral("pr-1")), 2);
}

}  // namespace
}  // namespace detalle_test
