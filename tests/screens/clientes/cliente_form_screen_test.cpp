// The customer form: the VAT conditions it offers, the body each state of its fields sends (new and edited), what it
// refuses before sending, the backend's refusal, a save without an answer, and a page left while its save runs.
#include "screens/clientes/cliente_form_screen.h"

#include "../comun/registro_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/offline/encolar_operacion.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_list_item.h"
#include "screens/clientes/clientes_list_screen.h"

#include <QTest>

#include <chrono>
#include <functional>

namespace {

using namespace registro_test;
using namespace std::chrono_literals;

// The customer of the editing tests, as the backend sends it. It has no "email", so the edit form
// shows that field empty and the body of an unchanged save has no such key. Amounts are in
// hundredths: the limit 150000 is shown as "1500.00". The same JSON answers the GET and the PUT
// for "c-7" and builds the model given to the form, so all three agree.
Json editadoJson() {
    Json c = clienteJson("c-7", "Lucía Pérez");
    c["dni_cuit"] = "27-30111222-3";
    c["condicion_iva"] = "monotributista";
    c["direccion"] = "San Martín 123";
    c["telefono"] = "351 555 1234";
    c["zona"] = "Centro";
    c["porcentaje_descuento"] = 0;
    c["limite_cuenta_corriente"] = 150000;
    c["activo"] = true;
    return c;
}

// Gives each test a backend that accepts a new customer and an edit of "c-7", with an empty list
// behind them. A test that needs another answer registers the same method and path again, and the
// later registration is the one that answers.
class ClienteFormTest : public RegistroFixture {
protected:
    void SetUp() override {
        RegistroFixture::SetUp();
        backend.on("POST", "/clientes", FakeResponse::json(201, clienteJson("c-1", "Lucía")));
        backend.on("PUT", "/clientes/c-7", FakeResponse::json(200, editadoJson()));
        backend.on("GET", "/clientes", FakeResponse::json(200, paginaJson(Json::array())));
        backend.on("GET", "/clientes/c-7", FakeResponse::json(200, editadoJson()));
    }
    // Without a customer the form is for a new one, with a customer it edits that one. The lambda
    // holds c by reference and moves it into the screen, so it has to run once, before this
    // function returns.
    ClienteFormScreen* abrirForm(std::optional<ClienteModel> c = std::nullopt) {
        return abrirPagina([&] { return new ClienteFormScreen(std::move(c)); });
    }
    ClienteFormScreen* abrirEdicion() { return abrirForm(ClienteModel::fromJson(editadoJson())); }
    // Counts both ways a form can write, so a refusal test fails whichever of the two was sent.
    int escrituras() const { return pedidos("POST", "/clientes") + pedidos("PUT", "/clientes/c-7"); }
};

// The order matters beyond the look of the box: the tests below choose a condition by its index, 1
// for "responsable_inscripto" and 3 for "exento". A code with no label is returned as it came, so
// an unknown condition can still be shown.
TEST(CondicionIvaClienteTest, CodigosEtiquetasYOrden) {
    QStringList filas;
    for (const CondicionIvaCliente& c : CondicionIvaCliente::todas()) filas << c.codigo + '=' + c.etiqueta;
    EXPECT_EQ(filas, (QStringList{"consumidor_final=Consumidor Final", "responsable_inscripto=Responsable Inscripto",
                                  "monotributista=Monotributista", "exento=Exento"}));
    EXPECT_EQ(ClienteListItem::etiquetaDeCondicion("exento"), "Exento");
    EXPECT_EQ(ClienteListItem::etiquetaDeCondicion("no_categorizado"), "no_categorizado");
}

// The discount is a whole number with an optional sign and blanks around it. Text that is not one
// reads as 0 and is not reported: "12.5" gives 0, not 12, and twenty nines overflow qint64 and
// also give 0.
TEST(ClienteFormLecturas, DescuentoYLimite) {
    const struct {
        const char* texto;
        qint64 descuento;
    } descuentos[] = {{"", 0},     {"10", 10},  {" 15 ", 15}, {"-3", -3}, {"+7", 7},
                      {"12.5", 0}, {"12,5", 0}, {"abc", 0},   {"1e2", 0}, {"99999999999999999999", 0}};
    for (const auto& d : descuentos) EXPECT_EQ(ClienteFormScreen::leerDescuento(d.texto), d.descuento) << d.texto;

    const struct {
        const char* texto;
        bool valido;
        std::optional<qint64> centavos;
    } limites[] = {{"", true, std::nullopt},
                   {"  ", true, std::nullopt},
                   {"1500", true, 150000},
                   {"1500,5", true, 150050},
                   {"1500.50", true, 150050},
                   {"12,345", true, 1235},
                   {"0,005", true, 1},
                   {"-20", true, -2000},
                   {"1.500,50", true, 150050},
                   {"1.500", true, 150000},
                   {"-1.500", true, -150000},
                   {"1,500.50", false, std::nullopt},
                   {"1.000.000.000", false, std::nullopt},
                   {"- 5", false, std::nullopt},
                   {"-", false, std::nullopt},
                   {"abc", false, std::nullopt},
                   {"1e3", false, std::nullopt},
                   {"inf", false, std::nullopt}};
    // Both members are compared because centavos is empty for "" and for "abc" alike; valido alone
    // separates "no limit" from a text that must stop the save.
    for (const auto& l : limites) {
        const ClienteFormScreen::Limite r = ClienteFormScreen::leerLimite(l.texto);
        EXPECT_EQ(r.valido, l.valido) << l.texto;
        EXPECT_EQ(r.centavos, l.centavos) << l.texto;
    }
    // The text always has two decimals and a point, a form that leerLimite reads back to the same
    // amount: 150000 becomes "1500.00" and then 150000 again.
    EXPECT_EQ(ClienteFormScreen::textoDeLimite(150000), "1500.00");
    EXPECT_EQ(ClienteFormScreen::textoDeLimite(5), "0.05");
}

// A new customer: each state of the fields against the body sent, keys in their order.
TEST_F(ClienteFormTest, ElCuerpoDeUnClienteNuevo) {
    // The body is compared as text, so the order of the keys counts, and so does the difference
    // between a missing key and a null one. An optional text left blank is missing from the body,
    // whereas a blank limit is sent as null and a blank discount as 0.
    const struct {
        const char* caso;
        std::function<void(ClienteFormScreen*)> llenar;
        const char* cuerpo;
    } casos[] = {
        {"solo el nombre", [](ClienteFormScreen*) {},
         R"({"nombre":"Lucía","condicion_iva":"consumidor_final","porcentaje_descuento":0,"limite_cuenta_corriente":null})"},
        {"todo escrito, recortado",
         [](ClienteFormScreen* f) {
             // Blanks at both ends are cut before sending. "1500,5" goes out as 150050, because
             // one decimal digit means tenths.
             f->dniCuit()->setText(" 20-12345678-9 ");
             f->condicionIva()->setCurrentIndex(1);
             f->direccion()->setText("Belgrano 45");
             f->telefono()->setText(" 351 444 ");
             f->email()->setText("lucia@correo.com.ar");
             f->zona()->setText(" Norte ");
             f->descuento()->setText(" 10 ");
             f->limite()->setText("1500,5");
         },
         R"({"nombre":"Lucía","dni_cuit":"20-12345678-9","condicion_iva":"responsable_inscripto","direccion":"Belgrano 45","telefono":"351 444","email":"lucia@correo.com.ar","zona":"Norte","porcentaje_descuento":10,"limite_cuenta_corriente":150050})"},
        {"blancos fuera, descuento con decimales",
         [](ClienteFormScreen* f) {
             f->dniCuit()->setText("   ");
             f->zona()->setText(" ");
             // The same kind of text has two fates: the discount "12.5" is unreadable as a whole
             // number and goes as 0, while the limit "12,345" is rounded to 1235.
             f->descuento()->setText("12.5");
             f->limite()->setText("12,345");
         },
         R"({"nombre":"Lucía","condicion_iva":"consumidor_final","porcentaje_descuento":0,"limite_cuenta_corriente":1235})"},
        {"descuento con letras, negativo el otro",
         [](ClienteFormScreen* f) {
             f->condicionIva()->setCurrentIndex(3);
             f->descuento()->setText("abc");
             // A negative limit is accepted as typed: -20 is sent as -2000. The unreadable
             // discount beside it does not stop the save either.
             f->limite()->setText("-20");
         },
         R"({"nombre":"Lucía","condicion_iva":"exento","porcentaje_descuento":0,"limite_cuenta_corriente":-2000})"},
    };
    for (const auto& caso : casos) {
        // The cases post to the same path, so earlier requests are dropped first and the body
        // found below belongs to this case.
        backend.clearRequests();
        ClienteFormScreen* f = abrirForm();
        EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Nuevo cliente");
        EXPECT_EQ(f->activo(), nullptr) << "no switch for a new customer";
        f->nombre()->setText(" Lucía ");
        caso.llenar(f);
        f->guardar();
        const std::optional<Json> cuerpo = enviado("POST", "/clientes");
        ASSERT_TRUE(cuerpo) << caso.caso;
        // The id is taken out of a copy because the expected texts do not include it, and the
        // comparison is of the whole dump.
        Json sinId = *cuerpo;
        sinId.erase("id");  // the action's id, the repository's (ClientesRepository::crear)
        EXPECT_EQ(sinId.dump(), caso.cuerpo) << caso.caso;
        // The form must have closed before the next case opens its own, so that each case starts
        // from the base page and proves that its save ended well.
        EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; })) << caso.caso;
    }
}

TEST_F(ClienteFormTest, LaCondicionIvaEmpiezaEnConsumidorFinalYOfreceLasCuatro) {
    ClienteFormScreen* f = abrirForm();
    QStringList etiquetas;
    // The box shows labels, while codigoDeCondicion gives the code that goes into the body; the
    // two are checked separately.
    for (int i = 0; i < f->condicionIva()->count(); ++i) etiquetas << f->condicionIva()->itemText(i);
    EXPECT_EQ(etiquetas, (QStringList{"Consumidor Final", "Responsable Inscripto", "Monotributista", "Exento"}));
    EXPECT_EQ(f->condicionIva()->currentText(), "Consumidor Final");
    EXPECT_EQ(f->codigoDeCondicion(), "consumidor_final");
    EXPECT_EQ(f->limite()->prefix(), "$ ");
    EXPECT_EQ(f->limite()->hint(), "Vacío = sin límite");
}

// Editing: the record as the fields show it, and saving it unchanged sends it back, "activo" included.
TEST_F(ClienteFormTest, EditarMuestraElRegistroYLoDevuelveIgual) {
    ClienteFormScreen* f = abrirEdicion();
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), "Editar cliente");
    EXPECT_EQ(f->nombre()->text(), "Lucía Pérez");
    EXPECT_EQ(f->condicionIva()->currentText(), "Monotributista");
    EXPECT_EQ(f->email()->text(), "");
    EXPECT_EQ(f->descuento()->text(), "") << "a discount of 0 shows empty";
    EXPECT_EQ(f->limite()->text(), "1500.00");
    ASSERT_NE(f->activo(), nullptr);
    EXPECT_TRUE(f->activo()->isChecked());

    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/clientes/c-7");
    ASSERT_TRUE(cuerpo);
    // The round trip of the fields that change shape: the empty discount returns as 0 and
    // "1500.00" as 150000. The missing email stays out, and the id travels in the path and not in
    // the body.
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"nombre":"Lucía Pérez","dni_cuit":"27-30111222-3","condicion_iva":"monotributista","direccion":"San Martín 123","telefono":"351 555 1234","zona":"Centro","porcentaje_descuento":0,"limite_cuenta_corriente":150000,"activo":true})");
    EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; }));
}

// A cleared limit removes it (null), a cleared optional text is left out, the switch is sent as set, and a VAT
// code the form does not know is kept as it came.
TEST_F(ClienteFormTest, EditarBorraElLimiteYConservaUnCodigoDesconocido) {
    ClienteModel c = ClienteModel::fromJson(editadoJson());
    c.condicionIva = QStringLiteral("no_categorizado");
    c.porcentajeDescuento = 15;
    ClienteFormScreen* f = abrirForm(c);
    // With no label for the code, the box shows the code itself as its current entry. Without that
    // entry the form would have to replace the condition with one of its own four when saving.
    EXPECT_EQ(f->condicionIva()->currentText(), "no_categorizado");
    EXPECT_EQ(f->descuento()->text(), "15");
    f->limite()->setText(QString());
    f->zona()->setText(QString());
    // The record comes with "activo" true, so one click leaves it false.
    f->activo()->click();
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/clientes/c-7");
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"nombre":"Lucía Pérez","dni_cuit":"27-30111222-3","condicion_iva":"no_categorizado","direccion":"San Martín 123","telefono":"351 555 1234","porcentaje_descuento":15,"limite_cuenta_corriente":null,"activo":false})");
}

// A save reloads the list, the edited customer and its account (which carries the credit limit), whoever watches
// them.
TEST_F(ClienteFormTest, GuardarRecargaLaListaElDetalleYLaCuenta) {
    const QString cuenta = QStringLiteral("/clientes/c-7/cuenta-corriente");
    backend.on(
        "GET", cuenta,
        FakeResponse::json(200, Json{{"saldo", 0}, {"limite", 150000}, {"movimientos", paginaJson(Json::array())}}));
    ClienteFormScreen* f = abrirEdicion();
    // The handles are kept to the end of the test so the three providers still have a listener
    // when the save finishes; the reload is then visible as a second request for each.
    auto lista = c->container().listen(clientesListProvider, [](const auto&) {});
    auto detalle = c->container().listen(clienteDetailProvider(QStringLiteral("c-7")), [](const auto&) {});
    auto deuda = c->container().listen(clienteCuentaCorrienteProvider(QStringLiteral("c-7")), [](const auto&) {});
    // The first reads have to be counted before saving, otherwise a count of two could not be put
    // down to the save.
    ASSERT_TRUE(esperarHasta([&] {
        return pedidos("GET", "/clientes") == 1 && pedidos("GET", "/clientes/c-7") == 1 && pedidos("GET", cuenta) == 1;
    }));
    f->guardar();
    EXPECT_TRUE(esperarHasta([&] {
        return pedidos("GET", "/clientes") == 2 && pedidos("GET", "/clientes/c-7") == 2 && pedidos("GET", cuenta) == 2;
    }));
}

// What is refused sends nothing and keeps the page.
TEST_F(ClienteFormTest, LoRechazadoNoSeManda) {
    // The second case is wrong in both fields and expects the message about the name, which fixes
    // the order of the checks: the name first, then the limit.
    const struct {
        const char* nombre;
        const char* limite;
        const char* snack;
    } casos[] = {
        {"  ", "1500", "El nombre es obligatorio"},
        {"", "abc", "El nombre es obligatorio"},
        {"Lucía", "1,500.50", "El límite de cuenta corriente no es un monto válido."},
        {"Lucía", "12a", "El límite de cuenta corriente no es un monto válido."},
    };
    for (const auto& caso : casos) {
        ClienteFormScreen* f = abrirForm();
        f->nombre()->setText(caso.nombre);
        f->limite()->setText(caso.limite);
        f->guardar();
        // Lets the event loop run for a while, so a request sent late would still be counted
        // below.
        procesarEventos(20);
        EXPECT_EQ(snack(), QString::fromUtf8(caso.snack)) << caso.limite;
        EXPECT_EQ(escrituras(), 0) << caso.limite;
        // A refusal closes nothing, so the forms of the earlier cases are still open beneath; the
        // top has to be the form of this case.
        EXPECT_EQ(shell->navegador()->top(), f);
        EXPECT_FALSE(f->guardando());
    }
}

// The backend's refusal: its message after "Error al guardar: ", each named field's message under it, and the page
// as it was typed.
TEST_F(ClienteFormTest, ElRechazoDelBackendQuedaEnLaPagina) {
    // Replaces the accepting route from SetUp. The field's messages come as a list under its name,
    // and that name decides which field shows them.
    backend.on("POST", "/clientes",
               FakeResponse::json(422, Json{{"message", "El email no es válido."},
                                            {"errors", {{"email", {"El email no es válido."}}}}}));
    ClienteFormScreen* f = abrirForm();
    f->nombre()->setText("Lucía");
    f->email()->setText("lucia@");
    f->guardar();
    ASSERT_TRUE(esperarSnack("Error al guardar: El email no es válido."));
    EXPECT_EQ(f->email()->errorText(), "El email no es válido.");
    EXPECT_EQ(f->nombre()->errorText(), "");
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->email()->text(), "lucia@");
    // Both must be released after a refusal, or the person could correct the email but not save
    // again.
    EXPECT_FALSE(f->guardando());
    EXPECT_FALSE(f->botonGuardar()->isBusy());
}

// Without an answer the repository keeps the new customer on the device and queues it: the page closes as after
// a save. The list beneath, which has no offline copy, then shows its failure.
TEST_F(ClienteFormTest, SinRespuestaElClienteNuevoQuedaEnColaYLaPaginaCierra) {
    // The list has to load while the backend still answers. Only then are both routes cut, so the
    // later change to the error page comes from the reload after the save.
    auto* lista = abrirPagina([] { return new ClientesListScreen(); });
    ASSERT_TRUE(esperarHasta([&] { return lista->panel()->pagina() == AsyncPane::Pagina::datos; }));
    backend.on("POST", "/clientes", FakeResponse::drop());
    backend.on("GET", "/clientes", FakeResponse::drop());
    ClienteFormScreen* f = empujar(new ClienteFormScreen());
    f->nombre()->setText("Lucía");
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return shell->navegador()->top() == lista; }));
    EXPECT_EQ(snack(), QString());
    // The queue is read from the device's database and not from the screen. The size is asserted
    // before the entry is used, since an empty list has no entry 0.
    const QList<OperacionesPendiente> cola =
        esperar(c->container().read(appDatabaseProvider).operacionesPendientes().select());
    ASSERT_EQ(cola.size(), 1);
    EXPECT_EQ(cola[0].tipoOperacion, TipoOperacionOffline::crearCliente);
    ASSERT_TRUE(esperarHasta([&] { return lista->panel()->pagina() == AsyncPane::Pagina::error; }));
    EXPECT_TRUE(lista->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
}

// While the save runs the button is busy and a second press sends nothing; leaving the page meanwhile shows
// nothing, and the write still reaches the backend and reloads the list.
TEST_F(ClienteFormTest, UnSoloEnvioYCerrarConElPedidoEnCurso) {
    FakeResponse lento = FakeResponse::json(201, clienteJson("c-1", "Lucía"));
    // The delay keeps the POST unanswered while the test presses again and removes the page.
    lento.delay = 200ms;
    backend.on("POST", "/clientes", lento);
    auto lista = [this] { return c->container().listen(clientesListProvider, [](const auto&) {}); };
    ClienteFormScreen* f = abrirForm();
    auto escucha = lista();
    ASSERT_TRUE(esperarHasta([&] { return pedidos("GET", "/clientes") == 1; }));
    f->nombre()->setText("Lucía");
    f->guardar();
    EXPECT_TRUE(f->botonGuardar()->isBusy());
    // A direct call and a mouse click are both tried, because a disabled button alone would not
    // stop the direct call.
    f->guardar();
    QTest::mouseClick(f->botonGuardar(), Qt::LeftButton);
    shell->navegador()->remove(f);
    // After the removal f is not used again. The second read of the list is the sign that the
    // write ended and had its effect without the page.
    ASSERT_TRUE(esperarHasta([&] { return pedidos("GET", "/clientes") == 2; }));
    procesarEventos(50);
    EXPECT_EQ(pedidos("POST", "/clientes"), 1);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

}  // namespace
