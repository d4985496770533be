// The quote form: the price typed in the line dialog and its messages, the line rule on the page, the totals, the
// body sent when creating and when editing, the values an edited quote opens with (and the notice of its lines
// without article), the customer's discount, the layouts, and a page left while its save runs.
#include "screens/presupuestos/presupuesto_form_screen.h"

#include "../caja/caja_fixture.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/campo_texto.h"
#include "core/widgets/primary_button.h"
#include "models/articulo_model.h"
#include "providers/presupuestos_providers.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "support/id_enviado.h"

#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace caja_test;
using namespace std::chrono_literals;
using Linea = PresupuestoLineaDialog::Linea;
using Resultado = PresupuestoLineaDialog::Resultado;

// Both prices get the same amount, so the form opens with one list price whichever of the two it
// reads. Amounts are whole cents: 5000 is $ 50.
ArticuloModel articuloDePresupuesto(const char* id, const char* descripcion, qint64 precio) {
    ArticuloModel a;
    a.id = QString::fromUtf8(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioVenta = precio;
    a.precio = precio;
    return a;
}

// The short body the fake backend answers a save with. The defaults match the id and number of the
// quote from presupuestoEditado(); the answer to a creation passes its own.
Json presupuestoGuardadoJson(const char* id = "pr-1", qint64 numero = 7) {
    return Json{{"id", id}, {"numero", numero}, {"total", 0}};
}

// Pass std::nullopt as the article to get a free line, the kind the form can't keep. The subtotal
// is derived here, so 2 x 5000 gives 10000 and can't disagree with its factors.
PresupuestoItemModel item(std::optional<QString> articuloId, const char* descripcion, qint64 cantidad, qint64 precio) {
    PresupuestoItemModel i;
    i.articuloId = std::move(articuloId);
    i.articuloDescripcion = QString::fromUtf8(descripcion);
    i.cantidad = cantidad;
    i.precioUnitario = precio;
    i.subtotal = cantidad * precio;
    return i;
}

// A stored quote as the detail hands it to the form.
PresupuestoModel presupuestoEditado() {
    PresupuestoModel p;
    p.id = QStringLiteral("pr-1");
    p.numero = 7;
    // The creation has a time of day on purpose. From 1 March 18:30 to 31 March there are 30
    // calendar days but only 29 full periods of 24 hours, so the form has to count dates to open
    // with "30 días".
    p.createdAt = QDateTime(QDate(2025, 3, 1), QTime(18, 30));
    p.validoHasta = QDate(2025, 3, 31);
    // The opening percentage is worked out from these stored amounts and not from the lines: 2500
    // of 20000 is 12.5 %.
    p.subtotal = 20000;
    p.descuento = 2500;
    p.total = 17500;
    p.clienteId = QStringLiteral("cli-3");
    p.clienteNombre = QStringLiteral("Laura Benítez");
    p.clienteTelefono = QStringLiteral("3415550000");
    p.observaciones = QStringLiteral("Entrega en 48 h");
    // The line without article sits in the middle, so leaving it out also shows that the others
    // keep their order and close the gap.
    p.items = QList<PresupuestoItemModel>{item(QStringLiteral("a-1"), "Alimento 15 kg", 2, 5000),
                                          item(std::nullopt, "Flete", 1, 3000),
                                          item(QStringLiteral("a-2"), "Pipeta", 1, 10000)};
    return p;
}

// The percentage is the part the tests vary: zero must leave the discount field alone, a positive
// one may fill it.
ClienteModel clienteConDescuento(qint64 porcentaje) {
    ClienteModel c;
    c.id = QStringLiteral("cli-9");
    c.nombre = QStringLiteral("Veterinaria Norte");
    c.condicionIva = QStringLiteral("responsable_inscripto");
    c.porcentajeDescuento = porcentaje;
    return c;
}

// The price goes from cents to the text a person edits: a decimal comma, two digits when there are
// cents (5 gives "0,05") and no decimals when there are none (150000 gives "1500").
TEST(PresupuestoLineaDialogTest, ElNumeroEditableDelPrecio) {
    EXPECT_EQ(PresupuestoLineaDialog::numero(150000), "1500");
    EXPECT_EQ(PresupuestoLineaDialog::numero(1250), "12,50");
    EXPECT_EQ(PresupuestoLineaDialog::numero(123456), "1234,56");  // never a thousands separator
    EXPECT_EQ(PresupuestoLineaDialog::numero(5), "0,05");
    EXPECT_EQ(PresupuestoLineaDialog::numero(0), "0");
}

TEST(PresupuestoFormReglas, Totales) {
    // One line with quantity 1 makes its price the subtotal, so each case sets the base of the
    // percentage directly. The fields of Linea go in this order: article id, description, list
    // price, price charged, quantity.
    auto lineas = [](qint64 subtotal) { return QList<Linea>{Linea{"a", "A", subtotal, subtotal, 1}}; };
    const struct {
        qint64 subtotal;
        const char* descuento;
        qint64 esperado;  // the discount amount
    } casos[] = {
        {1000, "10", 100},     {333, "50", 167},  // 166.5 away from zero
        {1000, "150", 1000},                      // clamped to 100 %
        {1000, "abc", 0},      {1000, "", 0},      {1000, "-5", 0}, {20000, "12,5", 2500},
        {20000, "12.5", 2500}, {999, "12,5", 125}, {0, "10", 0},
    };
    // The discount is rounded to a whole cent first and the total is what remains, so the three
    // figures always add up: 12,5 % of 999 is 124.875, taken as 125, and the total is 874. Comma
    // and point both work as the decimal mark; empty, unreadable and negative text count as no
    // discount.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descuento);
        const auto t = PresupuestoFormScreen::totales(lineas(c.subtotal), QString::fromUtf8(c.descuento));
        EXPECT_EQ(t.subtotal, c.subtotal);
        EXPECT_EQ(t.descuento, c.esperado);
        EXPECT_EQ(t.total, c.subtotal - c.esperado);
    }
    // Price times quantity over every line.
    const QList<Linea> varias{Linea{"a", "A", 1000, 1200, 3}, Linea{"b", "B", 500, 500, 2}};
    // The price charged is what counts, not the list price: 1200 x 3 + 500 x 2 = 4600, where the
    // list prices would give 4000.
    EXPECT_EQ(PresupuestoFormScreen::totales(varias, "").subtotal, 4600);
}

// Checks the static functions that turn a stored quote into the values the form opens with. The
// same p is changed step by step, so the order of the blocks matters: each one relies only on the
// fields it sets itself or that nobody has touched yet.
TEST(PresupuestoFormReglas, ValoresInicialesDeUnPresupuestoEditado) {
    PresupuestoModel p = presupuestoEditado();
    const QList<Linea> lineas = PresupuestoFormScreen::lineasIniciales(p);
    ASSERT_EQ(lineas.size(), 2);  // the line without article is left out
    // A stored item has a single unit price, and it becomes both the list price and the price
    // charged. That is why a line just loaded is not marked as a special price.
    EXPECT_EQ(lineas[0], (Linea{"a-1", "Alimento 15 kg", 5000, 5000, 2}));
    EXPECT_EQ(lineas[1], (Linea{"a-2", "Pipeta", 10000, 10000, 1}));
    EXPECT_FALSE(lineas[0].precioEspecial());
    EXPECT_EQ(PresupuestoFormScreen::lineasSinArticulo(p), 1);

    const std::optional<ClienteModel> c = PresupuestoFormScreen::clienteInicial(p);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, "cli-3");
    EXPECT_EQ(c->nombre, "Laura Benítez");
    EXPECT_EQ(c->telefono, "3415550000");
    // The quote keeps only the id, name and phone of its customer. The tax condition and the
    // percentage are therefore defaults, and the zero means that opening an old quote brings in no
    // customer discount.
    EXPECT_EQ(c->condicionIva, "consumidor_final");
    EXPECT_EQ(c->porcentajeDescuento, 0);
    // The id decides whether there is a customer at all: without a name it still opens, under
    // "Cliente", while without an id there is none.
    p.clienteNombre.reset();
    EXPECT_EQ(PresupuestoFormScreen::clienteInicial(p)->nombre, "Cliente");
    p.clienteId.reset();
    EXPECT_FALSE(PresupuestoFormScreen::clienteInicial(p));

    // The discount as a percentage of the subtotal.
    const struct {
        std::optional<qint64> subtotal, descuento;
        const char* texto;
    } descuentos[] = {{20000, 2500, "12.5"},     {20000, 2000, "10"}, {3000, 1000, "33.3"}, {std::nullopt, 2000, ""},
                      {20000, std::nullopt, ""}, {20000, 0, ""},      {0, 100, ""}};
    // The text has at most one decimal, with a point and no trailing zero: 1000 of 3000 gives
    // "33.3" and 2000 of 20000 gives "10". A missing amount, a zero discount or a zero subtotal
    // leaves the field empty, which also avoids dividing by zero.
    for (const auto& d : descuentos) {
        p.subtotal = d.subtotal;
        p.descuento = d.descuento;
        EXPECT_EQ(PresupuestoFormScreen::descuentoInicial(p), d.texto) << d.texto;
    }

    // The validity: the whole days from the creation date, when that is an option.
    const struct {
        std::optional<QDate> hasta;
        qint64 dias;
    } validez[] = {{QDate(2025, 3, 8), 7},   {QDate(2025, 3, 11), 15}, {QDate(2025, 3, 31), 30},
                   {QDate(2025, 4, 30), 60}, {QDate(2025, 3, 16), 15}, {std::nullopt, 0}};
    // Counted from 1 March, the 8th is 7 days, an option, while the 11th is 10 days, which is not,
    // and falls back to 15. No end date gives 0, the value for a quote that doesn't expire.
    for (const auto& v : validez) {
        p.validoHasta = v.hasta;
        EXPECT_EQ(PresupuestoFormScreen::diasIniciales(p), v.dias) << v.dias;
    }
    // There is an end date here but no day to count from, so the result is 0 and not the fallback
    // of 15.
    p.validoHasta = QDate(2025, 3, 8);
    p.createdAt.reset();
    EXPECT_EQ(PresupuestoFormScreen::diasIniciales(p), 0);
}

// Both the noun and the verb follow the number: "línea" with "se quita" for one, "líneas" with "se
// quitan" for more.
TEST(PresupuestoFormReglas, ElAvisoDeLineasSinArticulo) {
    EXPECT_EQ(PresupuestoFormScreen::avisoDeLineasSinArticulo(1),
              "Este presupuesto tiene 1 línea sin artículo: al guardar se quita.");
    EXPECT_EQ(PresupuestoFormScreen::avisoDeLineasSinArticulo(3),
              "Este presupuesto tiene 3 líneas sin artículo: al guardar se quitan.");
}

// Drives the real form in a window against a fake backend. The usual path is abrirForm(),
// agregar() for each line, guardar() on the form, then enviado() to read the body that went out.
class PresupuestoFormTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        // Both saves succeed by default. A test that needs a refusal, a delay or a lost answer
        // registers the same method and path again before it saves.
        backend.on("POST", "/presupuestos", FakeResponse::json(201, presupuestoGuardadoJson("pr-9", 12)));
        backend.on("PUT", "/presupuestos/pr-1", FakeResponse::json(200, presupuestoGuardadoJson()));
    }
    // Without a quote the form creates, with one it edits. Each call sets up the window again and
    // pushes a new form, so a test that calls it twice must go on with the pointer from the last
    // call.
    PresupuestoFormScreen* abrirForm(std::optional<PresupuestoModel> p = std::nullopt) {
        abrirVentana(Sesion::data(duena()));
        return empujar(new PresupuestoFormScreen(std::move(p)));
    }
    // The dialog appears some turns of the event loop after the action that asks for it, so this
    // waits up to two seconds. It returns null when none opened; check it before use.
    PresupuestoLineaDialog* lineaAbierta() {
        esperarHasta([&] { return dialogo<PresupuestoLineaDialog>() != nullptr; }, 2000);
        return dialogo<PresupuestoLineaDialog>();
    }
    // Chooses `a` in the form and answers its line dialog.
    void agregar(PresupuestoFormScreen* f, const ArticuloModel& a, const QString& cantidad, const QString& precio) {
        f->agregarArticulo(a);
        PresupuestoLineaDialog* d = lineaAbierta();
        // ASSERT needs a function that returns void, which is why this helper gives nothing back.
        // A failure here ends the helper but not the test that called it.
        ASSERT_NE(d, nullptr);
        d->campoCantidad()->setText(cantidad);
        d->campoPrecio()->setText(precio);
        d->confirmar();
        ASSERT_TRUE(esperarHasta([&] { return dialogos()->abiertos() == 0; }));
        // One more turn of events after the dialog has gone, so that the form has taken the answer
        // before the test reads lineas() or the totals.
        procesarEventos();
    }
    // Waits for the request, since guardar() returns before it reaches the backend. It gives the
    // body of the latest one, or nothing if none came in time, so tests assert on the optional
    // before reading it.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    // Opens the dialog for a line and reads what confirming `cantidad` and `precio` gives: the pair, or the message.
    std::pair<std::optional<Resultado>, QString> confirmarDialogo(const QString& cantidad, const QString& precio) {
        // Two levels of optional tell two states apart: the outer one is empty while the dialog
        // hasn't answered, the inner one when it was closed without a result. It is shared because
        // the coroutine may still write to it after this function has returned.
        auto respuesta = std::make_shared<std::optional<std::optional<Resultado>>>();
        // The lambda takes what it needs as parameters and captures nothing. Parameters are copied
        // into the coroutine's frame, while captures would live in a temporary that is destroyed
        // at the end of this statement, with the coroutine still suspended.
        lanzar(
            [](QWidget* desde, std::shared_ptr<std::optional<std::optional<Resultado>>> r) -> QCoro::Task<void> {
                *r = co_await PresupuestoLineaDialog::mostrar(desde, Linea{"a-1", "Alimento", 100000, 100000, 1}, true);
            }(base, respuesta),
            QStringLiteral("prueba"));
        PresupuestoLineaDialog* d = lineaAbierta();
        if (!d) return {std::nullopt, QStringLiteral("sin diálogo")};
        d->campoCantidad()->setText(cantidad);
        d->campoPrecio()->setText(precio);
        d->confirmar();
        procesarEventos();
        // No answer yet means that confirmar() kept the dialog open. The message is read before
        // cerrarTodos() takes the dialog away, and closing it leaves the window clear for the next
        // case of the table.
        if (!*respuesta) {
            const QString error =
                d->textoDeError()->isVisibleTo(d) ? d->textoDeError()->text() : QStringLiteral("abierto sin error");
            dialogos()->cerrarTodos();
            procesarEventos();
            return {std::nullopt, error};
        }
        // The first star reaches through the shared pointer and the second opens the outer
        // optional. What is left is the dialog's own answer, with no message beside it.
        return {**respuesta, QString()};
    }
};

// The price reader of the dialog (thousands the Argentine way) and the messages that keep it open.
TEST_F(PresupuestoFormTest, ElDialogoDeLineaLeeElPrecioYAvisa) {
    abrirVentana(Sesion::data(duena()));
    const QString cantidadMal = PresupuestoLineaDialog::kCantidadInvalida;
    const QString precioMal = PresupuestoLineaDialog::kPrecioInvalido;
    // A point followed by groups of three digits separates thousands, so "1.234" is 123400 cents;
    // otherwise it is the decimal mark, so "12.50" is 1250. A third decimal is rounded: "12,345"
    // gives 1235. Zero is a valid price but empty text isn't. The highest price accepted is
    // 999.999.999,99, and the quantity goes from 1 to 99999.
    const struct {
        const char* cantidad;
        const char* precio;
        std::optional<Resultado> resultado;
        QString error;
    } casos[] = {
        {"2", "1.234,56", Resultado{2, 123456}, {}},
        {"1", "1.234", Resultado{1, 123400}, {}},
        {"1", "1.005", Resultado{1, 100500}, {}},
        {"1", "1234.5", Resultado{1, 123450}, {}},
        {"1", "12.50", Resultado{1, 1250}, {}},
        {"1", "12,5", Resultado{1, 1250}, {}},
        {"1", "12,345", Resultado{1, 1235}, {}},
        {"1", "0", Resultado{1, 0}, {}},
        {"3", "", std::nullopt, precioMal},
        {"3", ",", std::nullopt, precioMal},
        {"3", "1,2,3", std::nullopt, precioMal},
        {"3", "1,234.56", std::nullopt, precioMal},
        {"1", "999.999.999,99", Resultado{1, 99999999999}, {}},
        {"1", "1.000.000.000", std::nullopt, precioMal},
        {"99999", "1", Resultado{99999, 100}, {}},
        {"100000", "1", std::nullopt, cantidadMal},
        {"0", "100", std::nullopt, cantidadMal},
        {"", "100", std::nullopt, cantidadMal},
        {"0", "", std::nullopt, cantidadMal},  // the quantity wins
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + " / " + c.precio);
        const auto [resultado, error] = confirmarDialogo(QString::fromUtf8(c.cantidad), QString::fromUtf8(c.precio));
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(PresupuestoFormTest, ElDialogoDeLineaMuestraLaLineaYEnterConfirma) {
    abrirVentana(Sesion::data(duena()));
    // List price and price charged differ, so the checks below can tell which goes where: the
    // field opens with 150000 as "1500" and the text beside it shows 125050 as the list price. The
    // last argument says whether the line is new, and only changes the button's text here.
    auto* d = new PresupuestoLineaDialog(Linea{"a-1", "Alimento 15 kg", 125050, 150000, 3}, false);
    lanzar(dialogos()->mostrar(d), QStringLiteral("prueba"));
    procesarEventos();
    EXPECT_EQ(d->title(), "Alimento 15 kg");
    EXPECT_EQ(d->campoCantidad()->text(), "3");
    EXPECT_EQ(d->campoPrecio()->text(), "1500");
    EXPECT_EQ(d->campoPrecio()->prefix(), "$ ");
    EXPECT_EQ(d->textoDeLista()->text(), "De lista: $ 1.250,50");
    EXPECT_EQ(d->botonConfirmar()->text(), "Listo");
    // Only digits, "." and "," reach the price; only digits the quantity.
    d->campoPrecio()->lineEdit()->clear();
    // Sent as key presses because it is the filter on typing that is checked. Of "1a2-,5" the
    // letter and the minus sign are dropped, which leaves "12,5".
    QTest::keyClicks(d->campoPrecio()->lineEdit(), QStringLiteral("1a2-,5"));
    EXPECT_EQ(d->campoPrecio()->text(), "12,5");
    d->campoCantidad()->lineEdit()->clear();
    QTest::keyClicks(d->campoCantidad()->lineEdit(), QStringLiteral("4.x"));
    EXPECT_EQ(d->campoCantidad()->text(), "4");
    // Enter in the price field confirms like the button. It closes the dialog because both fields
    // hold valid values at this point, 4 and 12,5.
    QTest::keyClick(d->campoPrecio()->lineEdit(), Qt::Key_Return);
    procesarEventos();
    EXPECT_EQ(dialogos()->abiertos(), 0);

    auto* nueva = new PresupuestoLineaDialog(Linea{"a-2", "Pipeta", 100, 100, 1}, true);
    lanzar(dialogos()->mostrar(nueva), QStringLiteral("prueba"));
    procesarEventos();
    EXPECT_EQ(nueva->botonConfirmar()->text(), "Agregar");
}

// Re-choosing an article opens its line with "Listo" and its current values; confirming replaces them in place.
TEST_F(PresupuestoFormTest, ElegirOtraVezUnArticuloEditaSuLinea) {
    PresupuestoFormScreen* f = abrirForm();
    EXPECT_EQ(f->textoSinLineas()->text(), "Todavía no agregaste artículos");
    EXPECT_TRUE(f->textoSinLineas()->isVisibleTo(f));
    agregar(f, articuloDePresupuesto("a-1", "Alimento 15 kg", 100000), "2", "1000");
    // 45 against a list price of 50 makes this the special price of the test. The line before was
    // typed at its list price, 1000, and must stay unmarked.
    agregar(f, articuloDePresupuesto("a-2", "Pipeta", 5000), "1", "45");
    ASSERT_EQ(f->lineas().size(), 2);
    EXPECT_FALSE(f->textoSinLineas()->isVisibleTo(f));

    f->agregarArticulo(articuloDePresupuesto("a-1", "Alimento 15 kg", 100000));
    PresupuestoLineaDialog* d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->botonConfirmar()->text(), "Listo");
    EXPECT_EQ(d->campoCantidad()->text(), "2");
    EXPECT_EQ(d->campoPrecio()->text(), "1000");
    d->campoCantidad()->setText("5");
    d->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return dialogos()->abiertos() == 0; }));
    procesarEventos();
    ASSERT_EQ(f->lineas().size(), 2);
    EXPECT_EQ(f->lineas()[0], (Linea{"a-1", "Alimento 15 kg", 100000, 100000, 5}));  // 5, not 7, at its place

    // A new line at another price is marked; "Quitar" removes a line at once.
    const QList<QWidget*> filas = f->filas();
    // The rows follow the order of lineas(), and their parts are found by object name. Renaming
    // "subtitulo", "precioEspecial", "importe" or "quitar" in the form breaks these lookups.
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0]->findChild<QLabel*>("subtitulo")->text(), "5 x $ 1.000");
    // At the list price the label is not there at all, rather than hidden, so the lookup gives
    // null.
    EXPECT_EQ(filas[0]->findChild<QLabel*>("precioEspecial"), nullptr);
    EXPECT_EQ(filas[1]->findChild<QLabel*>("precioEspecial")->text(), "  · precio especial");
    EXPECT_EQ(filas[1]->findChild<QLabel*>("importe")->text(), "$ 45");
    // 5 x 1.000 + 45, both lines at the price charged.
    EXPECT_EQ(f->valorTotal()->text(), "$ 5.045");
    // The list of rows was taken before this click and still names the removed one, so from here
    // on the rows are asked for again with f->filas().
    QTest::mouseClick(filas[1]->findChild<QToolButton*>("quitar"), Qt::LeftButton);
    procesarEventos();
    ASSERT_EQ(f->lineas().size(), 1);

    // Tapping a row edits it; cancelling leaves it.
    QTest::mouseClick(f->filas()[0], Qt::LeftButton, {}, QPoint(10, 10));
    d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    d->campoCantidad()->setText("9");
    // Closing without confirming counts as a cancel: the 9 already typed is dropped and the line
    // keeps its 5.
    dialogos()->cerrarTodos();
    procesarEventos();
    EXPECT_EQ(f->lineas()[0].cantidad, 5);
}

// A person types the quantity right after the dialog opens: chosen from the search (Enter, as a scanner ends a
// code) and tapped on its row, the keys go to "Cantidad" and replace what it started with.
TEST_F(PresupuestoFormTest, LaCantidadTomaLoQueSeTipeaAlAbrirElDialogo) {
    // A search page with a single article, so Enter in the search box has one result to choose and
    // goes straight to its line dialog.
    backend.on("GET", "/articulos",
               FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "a-1"},
                                                                       {"descripcion", "Alimento 15 kg"},
                                                                       {"precio_costo", 50000},
                                                                       {"precio_venta", 100000}}})},
                                            {"current_page", 1},
                                            {"last_page", 1},
                                            {"total", 1}}));
    PresupuestoFormScreen* f = abrirForm();
    QLineEdit* caja = f->busqueda()->caja();
    caja->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(caja, QStringLiteral("779"));
    QTest::keyClick(caja, Qt::Key_Return);
    PresupuestoLineaDialog* d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    procesarEventos();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("3"));  // where the window's focus is
    EXPECT_EQ(d->campoCantidad()->text(), "3");
    d->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return dialogos()->abiertos() == 0; }));
    procesarEventos();
    ASSERT_EQ(f->lineas().size(), 1);
    EXPECT_EQ(f->lineas()[0].cantidad, 3);

    QTest::mouseClick(f->filas()[0], Qt::LeftButton, {}, QPoint(10, 10));
    d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    procesarEventos();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("7"));
    // The dialog opened with the 3 of the stored line. Had the key only been added to it, the
    // field would read "37" or "73".
    EXPECT_EQ(d->campoCantidad()->text(), "7");
}

// A stored quote that repeats an article: tapping the later row writes into that row; the first keeps its price.
TEST_F(PresupuestoFormTest, TocarLaLineaRepetidaEditaEsaLinea) {
    PresupuestoModel p = presupuestoEditado();
    p.items = QList<PresupuestoItemModel>{item(QStringLiteral("a-1"), "Alimento 15 kg", 1, 100000),
                                          item(QStringLiteral("a-2"), "Pipeta", 1, 10000),
                                          item(QStringLiteral("a-1"), "Alimento 15 kg", 3, 90000)};
    PresupuestoFormScreen* f = abrirForm(p);
    ASSERT_EQ(f->filas().size(), 3);
    // A tapped row is edited by its position. A lookup by article id, which is how choosing an
    // article again finds its line, would land on the first "a-1" and open it with quantity 1 and
    // price 1000.
    QTest::mouseClick(f->filas()[2], Qt::LeftButton, {}, QPoint(10, 10));
    PresupuestoLineaDialog* d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->campoCantidad()->text(), "3");
    EXPECT_EQ(d->campoPrecio()->text(), "900");
    d->campoCantidad()->setText("5");
    d->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return dialogos()->abiertos() == 0; }));
    procesarEventos();
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/presupuestos/pr-1");
    ASSERT_TRUE(cuerpo);
    // The list is compared whole, so it also shows that the two lines of the same article are
    // neither merged nor reordered, and that the first keeps its quantity and price.
    EXPECT_EQ(cuerpo->at("items"), Json::parse(R"([{"articulo_id": "a-1", "cantidad": 1, "precio_unitario": 100000},
        {"articulo_id": "a-2", "cantidad": 1, "precio_unitario": 10000},
        {"articulo_id": "a-1", "cantidad": 5, "precio_unitario": 90000}])"));
}

TEST_F(PresupuestoFormTest, LasFilasDeTotalesSiguenElDescuento) {
    PresupuestoFormScreen* f = abrirForm();
    agregar(f, articuloDePresupuesto("a-1", "Alimento", 1000), "1", "10");
    EXPECT_FALSE(f->filaSubtotal()->isVisibleTo(f));
    EXPECT_FALSE(f->filaDescuento()->isVisibleTo(f));
    // The line is worth $ 10. Over 100 % the discount stops at those $ 10, so the total reaches
    // zero and never goes below it. The rows follow the text at once, with no turn of events in
    // between.
    f->descuento()->setText("150");
    EXPECT_TRUE(f->filaDescuento()->isVisibleTo(f));
    EXPECT_EQ(f->etiquetaDescuento()->text(), "Descuento 150%");  // as typed, computed with 100 %
    EXPECT_EQ(f->valorDescuento()->text(), "- $ 10");
    EXPECT_EQ(f->valorSubtotal()->text(), "$ 10");
    EXPECT_EQ(f->valorTotal()->text(), "$ 0");
    // Text that isn't a number counts as no discount: the extra rows hide again and the total
    // returns to the full $ 10.
    f->descuento()->setText("abc");
    EXPECT_FALSE(f->filaSubtotal()->isVisibleTo(f));
    EXPECT_EQ(f->valorTotal()->text(), "$ 10");
}

// Creating: only a special price is sent; "Sin vencimiento" and blank observations are null.
TEST_F(PresupuestoFormTest, ElCuerpoDeUnPresupuestoNuevo) {
    PresupuestoFormScreen* f = abrirForm();
    agregar(f, articuloDePresupuesto("a-1", "Alimento 15 kg", 100000), "2", "1000");
    agregar(f, articuloDePresupuesto("a-2", "Pipeta", 5000), "1", "45");
    f->elegirCliente(clienteConDescuento(0));
    f->descuento()->setText("12,5");
    f->validez()->setCurrentIndex(4);
    // In Qt a combo box sends activated when a person picks an option, not when code sets the
    // index. The test emits it to stand for that pick; index 4 is "Sin vencimiento".
    emit f->validez()->activated(4);
    f->observaciones()->setText("   ");
    EXPECT_EQ(f->botonGuardar()->text(), "Guardar presupuesto");
    f->guardar();
    const std::optional<Json> cuerpo = enviado("POST", "/presupuestos");
    ASSERT_TRUE(cuerpo);
    EXPECT_TRUE(testing_support::conIdPrimero(*cuerpo));
    // The id is taken out because a test can't write its value down beforehand; the line above
    // checks it on its own. "a-1" was typed at its list price and goes without "precio_unitario",
    // while "a-2" goes with 4500.
    EXPECT_EQ(testing_support::sinId(*cuerpo),
              Json::parse(R"({"cliente_id": "cli-9", "dias_validez": null, "observaciones": null,
        "descuento_porcentaje": 12.5, "items": [{"articulo_id": "a-1", "cantidad": 2},
        {"articulo_id": "a-2", "cantidad": 1, "precio_unitario": 4500}]})")
                  .dump());
}

// Editing: every line carries its price; the discount and validity it opened with go back as they were.
TEST_F(PresupuestoFormTest, ElCuerpoDeUnPresupuestoEditado) {
    PresupuestoFormScreen* f = abrirForm(presupuestoEditado());
    EXPECT_EQ(f->botonGuardar()->text(), "Guardar cambios");
    EXPECT_EQ(f->descuento()->text(), "12.5");
    EXPECT_EQ(f->validez()->currentText(), "30 días");
    EXPECT_EQ(f->observaciones()->text(), "Entrega en 48 h");
    EXPECT_EQ(f->campoCliente()->cliente()->nombre, "Laura Benítez");
    EXPECT_TRUE(f->avisoSinArticulo()->isVisibleTo(f));
    EXPECT_EQ(f->textoAvisoSinArticulo()->text(), "Este presupuesto tiene 1 línea sin artículo: al guardar se quita.");
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/presupuestos/pr-1");
    ASSERT_TRUE(cuerpo);
    // Unlike a new quote, "a-1" carries its price even though it isn't special. "Flete" is missing
    // from the list, as the notice announced, and the discount goes as the number 12.5 and not as
    // text.
    EXPECT_EQ(*cuerpo, Json::parse(R"({"cliente_id": "cli-3", "dias_validez": 30, "observaciones": "Entrega en 48 h",
        "descuento_porcentaje": 12.5, "items": [{"articulo_id": "a-1", "cantidad": 2, "precio_unitario": 5000},
        {"articulo_id": "a-2", "cantidad": 1, "precio_unitario": 10000}]})"));
    // A save that succeeds closes the page, which leaves the one below it on top.
    ASSERT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
}

TEST_F(PresupuestoFormTest, UnPresupuestoNuevoEmpiezaVacioYNoAvisa) {
    PresupuestoFormScreen* f = abrirForm();
    EXPECT_TRUE(f->lineas().isEmpty());
    EXPECT_FALSE(f->cliente());
    EXPECT_EQ(f->validez()->currentText(), "15 días");
    EXPECT_EQ(f->dias(), 15);
    EXPECT_TRUE(f->descuento()->text().isEmpty());
    EXPECT_FALSE(f->avisoSinArticulo()->isVisibleTo(f));
    EXPECT_EQ(f->botonGuardar()->text(), "Guardar presupuesto");
    EXPECT_EQ(f->botonGuardar()->height(), 56);
    // An edited quote without an end date must open with "Sin vencimiento". The 15 days are the
    // default of a new quote only, and applying them here would give the quote an expiry on the
    // next save.
    PresupuestoModel sinVencimiento = presupuestoEditado();
    sinVencimiento.validoHasta.reset();
    sinVencimiento.items = QList<PresupuestoItemModel>{item(QStringLiteral("a-1"), "Alimento", 1, 100)};
    f = abrirForm(sinVencimiento);
    EXPECT_EQ(f->validez()->currentText(), "Sin vencimiento");
    EXPECT_FALSE(f->avisoSinArticulo()->isVisibleTo(f));
}

// The observations are a field like the others of the form: its outlined box with the label, two to four lines,
// the hint while it has the focus.
TEST_F(PresupuestoFormTest, LasObservacionesSonUnCampoConSuRecuadro) {
    PresupuestoFormScreen* f = abrirForm();
    auto* campo = f->findChild<CampoTexto*>(QStringLiteral("observaciones"));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->etiqueta(), "Observaciones (opcional)");
    EXPECT_EQ(campo->pista(), "Forma de pago, plazo de entrega, garantía...");
    EXPECT_EQ(campo->lineas(), 2);
    EXPECT_EQ(campo->lineasMaximas(), 4);
    // Inside the box: the field's fill, not the page showing through.
    const QImage imagen = campo->grab().toImage();
    const EstiloCampo& estilo = AppTheme::de(campo).campo();
    // The point is a little inside the left edge and 24 pixels below the margin kept at the top of
    // the frame, so it falls on the fill and not on the outline.
    EXPECT_EQ(imagen.pixelColor(8, MarcoDeCampo::kMargenSuperior + 24), estilo.fondo);
    // If both colours were equal, the check above would pass even with no fill painted.
    EXPECT_NE(estilo.fondo, AppTheme::de(campo).fondoPagina());
}

TEST_F(PresupuestoFormTest, SinLineasNoSeMandaNada) {
    PresupuestoFormScreen* f = abrirForm();
    f->guardar();
    EXPECT_EQ(snack(), "Agregá al menos un artículo");
    // That something was not sent can only be checked after giving it time to happen, so the
    // events run for a while before the requests are counted.
    procesarEventos(50);
    EXPECT_TRUE(backend.requestsTo("POST", "/presupuestos").isEmpty());
}

// Lines that sum past $ 999.999.999,99 are not saved, also when the discount would bring the total under it.
TEST_F(PresupuestoFormTest, UnTotalPorEncimaDelMaximoNoSeGuarda) {
    PresupuestoFormScreen* f = abrirForm();
    agregar(f, articuloDePresupuesto("a-1", "Tractor", 100000), "2", "999.999.999,99");
    f->descuento()->setText("60");
    EXPECT_TRUE(f->totalesActuales().superaElMaximo);
    f->guardar();
    EXPECT_EQ(snack(), "El total supera el máximo permitido.");
    procesarEventos(50);
    EXPECT_TRUE(backend.requestsTo("POST", "/presupuestos").isEmpty());

    // With quantity 1 the sum is exactly the maximum, which is allowed: the limit itself can be
    // saved.
    f->editarLinea(0);
    PresupuestoLineaDialog* d = lineaAbierta();
    ASSERT_NE(d, nullptr);
    d->campoCantidad()->setText("1");
    d->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return dialogos()->abiertos() == 0; }));
    procesarEventos();
    EXPECT_FALSE(f->totalesActuales().superaElMaximo);
    f->guardar();
    EXPECT_TRUE(enviado("POST", "/presupuestos").has_value());
}

TEST_F(PresupuestoFormTest, UnRechazoDejaLaPaginaConLoEscrito) {
    backend.on("POST", "/presupuestos",
               FakeResponse::json(422, Json{{"message", "Datos inválidos"},
                                            {"errors", {{"items", Json::array({"El artículo no existe."})}}}}));
    PresupuestoFormScreen* f = abrirForm();
    agregar(f, articuloDePresupuesto("a-1", "Alimento", 1000), "1", "10");
    f->descuento()->setText("5");
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return snack().startsWith("No se pudo guardar: "); }));
    // The notice shows the "message" of the answer; the detail listed under "errors" is not part
    // of it.
    EXPECT_EQ(snack(), "No se pudo guardar: Datos inválidos");
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->lineas().size(), 1);
    EXPECT_EQ(f->descuento()->text(), "5");
    // The button has to come free after a refusal, since guardar() sends nothing while a save is
    // running.
    EXPECT_FALSE(f->botonGuardar()->isBusy());
}

// A new quote whose answer was lost may exist: the list is read again and the person is told to check it; saving
// again from the form sends the same quote, with the same id. An edit sent again changes the same quote: its
// failure reads as any other.
TEST_F(PresupuestoFormTest, UnPresupuestoNuevoSinRespuestaRecargaLaListaYLoDice) {
    const Json vacia{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}};
    backend.on("GET", "/presupuestos", FakeResponse::json(200, vacia));
    backend.on("POST", "/presupuestos", FakeResponse::drop());
    backend.on("PUT", "/presupuestos/pr-1", FakeResponse::drop());
    PresupuestoFormScreen* f = abrirForm();
    // Loads the list once before saving. This is the first of the two reads counted below; the
    // second is the reload that follows the lost answer.
    testing_support::esperar(c->container().read(presupuestosListProvider.future()));
    agregar(f, articuloDePresupuesto("a-1", "Alimento", 1000), "1", "10");
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), "No sabemos si el presupuesto quedó registrado: revisá la lista antes de intentar de nuevo.");
    EXPECT_EQ(shell->navegador()->top(), f);
    testing_support::esperar(c->container().read(presupuestosListProvider.future()));
    EXPECT_EQ(backend.requestsTo("GET", "/presupuestos").size(), 2);
    // The notice can show before the save has fully ended, and a guardar() in between would be
    // ignored, so the retry waits for the button.
    ASSERT_TRUE(esperarHasta([&] { return !f->botonGuardar()->isBusy(); }));
    f->guardar();
    ASSERT_TRUE(esperarHasta(
        [&] { return backend.requestsTo("POST", "/presupuestos").size() == 2 && !f->botonGuardar()->isBusy(); }));
    const auto enviados = backend.requestsTo("POST", "/presupuestos");
    EXPECT_FALSE(testing_support::idEnviado(enviados[0].json()).isEmpty());
    // The same id on both sends is what lets the two requests be recognised as one quote. A new id
    // for each attempt would make the retry look like another quote.
    EXPECT_EQ(testing_support::idEnviado(enviados[1].json()), testing_support::idEnviado(enviados[0].json()));

    // The same lost answer, now on an edit. It goes by PUT to a quote that already has its id, so
    // the text is the general one and doesn't send the person to the list.
    f = abrirForm(presupuestoEditado());
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), "No se pudo guardar: Ocurrió un error. Intentá de nuevo.");
}

TEST_F(PresupuestoFormTest, ElDescuentoDelClienteSoloLlenaUnCampoVacio) {
    PresupuestoFormScreen* f = abrirForm();
    // A customer without a discount leaves the field empty instead of writing "0" in it.
    f->elegirCliente(clienteConDescuento(0));
    EXPECT_TRUE(f->descuento()->text().isEmpty());
    f->elegirCliente(clienteConDescuento(10));
    EXPECT_EQ(f->descuento()->text(), "10");
    EXPECT_EQ(f->campoCliente()->cliente()->id, "cli-9");
    f->descuento()->setText("3");
    // Whatever is in the field stays: the 20 % of the new customer doesn't replace the 3. Removing
    // the customer below doesn't clear it either.
    f->elegirCliente(clienteConDescuento(20));
    EXPECT_EQ(f->descuento()->text(), "3");
    f->elegirCliente(std::nullopt);
    EXPECT_FALSE(f->cliente());
    EXPECT_EQ(f->descuento()->text(), "3");
}

TEST_F(PresupuestoFormTest, DosColumnasDesde900YUnaPlegadaDebajo) {
    PresupuestoFormScreen* f = abrirForm();
    EXPECT_TRUE(f->disposicionAncha());
    EXPECT_FALSE(f->tituloPlegable()->isVisibleTo(f));
    EXPECT_TRUE(f->validez()->isVisibleTo(f));
    // 800 is under the limit of 900, so the second column folds into a section that starts closed.
    shell->resize(800, 720);
    procesarEventos();
    EXPECT_FALSE(f->disposicionAncha());
    EXPECT_TRUE(f->tituloPlegable()->isVisibleTo(f));
    // The title carries the chosen validity, so it can be read while the section is closed. It
    // must follow a new choice, as the check for 7 days shows.
    EXPECT_EQ(f->tituloPlegable()->text(), "Validez, descuento y observaciones (15 días)");
    EXPECT_FALSE(f->validez()->isVisibleTo(f));
    f->tituloPlegable()->click();
    procesarEventos();
    EXPECT_TRUE(f->validez()->isVisibleTo(f));
    f->validez()->setCurrentIndex(0);
    emit f->validez()->activated(0);
    EXPECT_EQ(f->tituloPlegable()->text(), "Validez, descuento y observaciones (7 días)");
    f->descuento()->setText("8");
    shell->resize(1280, 720);
    procesarEventos();
    EXPECT_TRUE(f->disposicionAncha());
    EXPECT_EQ(f->descuento()->text(), "8");  // the fields survive the change of layout
    EXPECT_TRUE(f->descuento()->isVisibleTo(f));
}

// In one column the total and the save stay in view at the foot, and the lines take the room they need, no more
// when the column has to scroll: on a window 720 high the save was under the fold, below an empty strip.
TEST_F(PresupuestoFormTest, EnUnaColumnaElGuardadoQuedaALaVista) {
    // The height is shared out differently in each case: two stored lines, the same two with the
    // notice above them, and one stored line with another added once the page is already narrow.
    enum class Caso { sinAviso, conAviso, lineaAgregada };
    for (const Caso caso : {Caso::sinAviso, Caso::conAviso, Caso::lineaAgregada}) {
        SCOPED_TRACE(int(caso));
        PresupuestoModel p = presupuestoEditado();
        if (caso != Caso::conAviso) p.items->removeAt(1);  // the line without article
        // With "Flete" already gone, index 1 is now "Pipeta". It is removed here and added again
        // through the dialog, so all three cases end with two rows.
        if (caso == Caso::lineaAgregada) p.items->removeAt(1);
        PresupuestoFormScreen* f = abrirForm(p);
        shell->resize(800, 720);
        procesarEventos();
        ASSERT_FALSE(f->disposicionAncha());
        if (caso == Caso::lineaAgregada)
            agregar(f, articuloDePresupuesto("a-2", "Pipeta antipulgas perro 10 a 20 kg", 1250), "4", "11");
        for (QWidget* w : {static_cast<QWidget*>(f->botonGuardar()), static_cast<QWidget*>(f->valorTotal())}) {
            SCOPED_TRACE(w->objectName().toStdString());
            ASSERT_TRUE(w->isVisible());
            // The visible region leaves out whatever a parent clips, so equality with the full
            // rectangle means that no part is scrolled away. The next check adds that the bottom
            // edge lies within the window.
            EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect());
            EXPECT_LE(w->mapTo(shell.get(), w->rect().bottomLeft()).y(), shell->height());
        }
        const QList<QWidget*> filas = f->filas();
        ASSERT_EQ(filas.size(), 2);
        auto* columna = f->findChild<QScrollArea*>(QStringLiteral("columna"));
        ASSERT_NE(columna, nullptr);
        // Climbs from the last row to the direct child of the column's content that holds it,
        // which is the block of the lines. It ends in null if the rows are not inside that column.
        const QWidget* bloque = filas.last()->parentWidget();
        while (bloque && bloque->parentWidget() != columna->widget()) bloque = bloque->parentWidget();
        ASSERT_NE(bloque, nullptr);
        // The height left over under the last row. bottomLeft() gives the last pixel and not the
        // one after it, hence the -1: in a block 200 high with a row ending at pixel 199, the
        // result is 0.
        const int bajoLasLineas =
            bloque->height() - filas.last()->mapTo(bloque, filas.last()->rect().bottomLeft()).y() - 1;
        // Spare room below the lines is fine while everything fits. Once the column scrolls, that
        // room would be the reason for scrolling, so there must be none.
        if (columna->verticalScrollBar()->maximum() > 0) EXPECT_LE(bajoLasLineas, 0);
        // One scrolling column: the lines' own list never scrolls inside it.
        EXPECT_EQ(f->findChild<QScrollArea*>(QStringLiteral("lineas"))->verticalScrollBar()->maximum(), 0);
    }
}

// Leaving while the save runs: nothing lands on the window, the write still reaches the backend.
TEST_F(PresupuestoFormTest, SalirConElGuardadoEnCurso) {
    FakeResponse lento = FakeResponse::json(201, presupuestoGuardadoJson());
    // The delay keeps the save running long enough to press again and to leave the page before the
    // answer arrives.
    lento.delay = 200ms;
    backend.on("POST", "/presupuestos", lento);
    PresupuestoFormScreen* f = abrirForm();
    agregar(f, articuloDePresupuesto("a-1", "Alimento", 1000), "1", "10");
    f->guardar();
    EXPECT_TRUE(f->botonGuardar()->isBusy());
    f->guardar();  // a second press while the first runs sends nothing
    // The form leaves the navigator with its request under way. From here on f must not be used;
    // the checks read only the backend and the window.
    shell->navegador()->remove(f);
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", "/presupuestos").size() == 1; }));
    // Runs well past the 200 ms of the delay, so the answer has come in with the page gone. A late
    // notice or a second request would show up in the checks that follow.
    procesarEventos(400);
    EXPECT_EQ(backend.requestsTo("POST", "/presupuestos").size(), 1);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

}  // namespace
