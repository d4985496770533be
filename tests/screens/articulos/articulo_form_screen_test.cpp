// The article form in a real window over the real providers and the fake backend: what a save sends, what it
// refuses, and what a barcode lookup does to the page.
#include "screens/articulos/articulo_form_screen.h"

#include "../caja/caja_fixture.h"
#include "core/navigation/barra_de_pagina.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/selector_de_fecha.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/confirmacion_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>

namespace {

using namespace caja_test;
using namespace std::chrono_literals;

// The article in the backend's form, with prices in whole cents: 1500000 is the 15000.00 that the
// edit form shows. Its rate of 19 is not among the selector's options, and its promotion start
// carries a time that a save sends back as the bare date 2025-01-10.
Json articuloJson() {
    Json a = Json::object();
    a["id"] = "a1";
    a["descripcion"] = "Alimento balanceado 15 kg";
    a["codigo_barras"] = "7790001";
    a["marca"] = "Nutrican";
    a["precio_costo"] = 1000000;
    a["precio_venta"] = 1500000;
    a["precio_promocional"] = 1390000;
    a["promocion_desde"] = "2025-01-10T00:00:00.000000Z";
    a["stock_actual"] = 8;
    a["stock_minimo"] = 3;
    a["alicuota_iva"] = 19;
    return a;
}

class ArticuloFormTest : public CajaFixture {
protected:
    // Both writes succeed by default, and a test that needs another answer registers the same
    // route again before it saves. The default tax condition is one that keeps the rate selector
    // hidden.
    void SetUp() override {
        CajaFixture::SetUp();
        backend.on("POST", "/articulos", FakeResponse::json(201, articuloJson()));
        backend.on("PUT", "/articulos/a1", FakeResponse::json(200, articuloJson()));
        condicionIva("monotributista");
    }
    // Sets the tax condition that the form asks for when it opens, so it has to be called before
    // abrirForm to have an effect.
    void condicionIva(const char* condicion) {
        backend.on("GET", "/arca/estado",
                   FakeResponse::json(200, Json{{"activo", true}, {"condicion_iva", condicion}}));
    }
    // Without an article the form is for a new one and saves with POST; with one it edits and
    // saves with PUT to that article's id. Tests with a table call this once for each case, so no
    // case starts from the fields the previous one typed.
    ArticuloFormScreen* abrirForm(std::optional<ArticuloModel> a = std::nullopt) {
        // The clock is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; the default one would delete an object that was not created with new.
        abrirVentana(Sesion::data(duena()),
                     {relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {}))});
        return empujar(new ArticuloFormScreen(std::move(a)));
    }
    // Waits for the request and returns the body of the latest one, or nothing when the wait runs
    // out, so callers assert the optional before they read it. An older request to the same route
    // also ends the wait, so a loop has to clear the requests between its cases.
    std::optional<Json> enviado(const QByteArray& metodo, const QString& ruta) {
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    // Counts creations and edits together, so a save that should have been refused shows up
    // whichever of the two routes it took.
    int escrituras() const {
        return int(backend.requestsTo("POST", "/articulos").size() + backend.requestsTo("PUT", "/articulos/a1").size());
    }
    // Fixed at noon UTC, so whatever asks relojProvider for the time gets the same day on each run
    // and in nearby time zones.
    FakeClock reloj{QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC)};
};

// A new article: each form state against the body sent, keys in their order.
TEST_F(ArticuloFormTest, ElCuerpoDelGuardadoSigueLoEscrito) {
    // The bodies are compared as text, so the key order and number format count as well: the rate
    // has to read 21.0. A blank code, brand or category leaves its key out, a blank cost is sent
    // as 0, and a blank promotional price or minimum stock is sent as null.
    const struct {
        const char* caso;
        std::function<void(ArticuloFormScreen*)> llenar;
        const char* cuerpo;
    } casos[] = {
        {"coma decimal, costo en blanco", [](ArticuloFormScreen* f) { f->precioVenta()->setText("12,5"); },
         R"({"descripcion":"Pipeta","precio_costo":0,"precio_venta":1250,"precio_promocional":null,"promocion_desde":null,"promocion_hasta":null,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"miles a la argentina y textos recortados",
         [](ArticuloFormScreen* f) {
             // The blanks around a code are cut, so the body carries "779".
             f->codigoBarras()->setText(" 779 ");
             // A brand of blanks only is trimmed to nothing, and its key is then missing from the
             // body.
             f->marca()->setText("  ");
             f->rubro()->setText(" Mascotas ");
             // A point followed by three digits separates thousands: 1234 pesos, sent as 123400
             // cents.
             f->precioCosto()->setText("1.234");
             // With both signs present the point groups thousands and the comma marks decimals:
             // 1234.56 pesos, sent as 123456 cents.
             f->precioVenta()->setText("1.234,56");
             // A point followed by a single digit is a decimal mark, unlike the one in "1.234":
             // 12.50 pesos, sent as 1250 cents.
             f->precioPromocional()->setText("12.5");
         },
         R"({"descripcion":"Pipeta","codigo_barras":"779","rubro":"Mascotas","precio_costo":123400,"precio_venta":123456,"precio_promocional":1250,"promocion_desde":null,"promocion_hasta":null,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"stock con letras y fechas",
         [](ArticuloFormScreen* f) {
             // Text that is no number becomes an initial stock of 0, while a field left blank
             // omits the key, as the two cases above show.
             f->stockInicial()->setText("abc");
             // The minimum stock treats the same kind of text differently: it goes out as null,
             // which means no minimum rather than a minimum of 0.
             f->stockMinimo()->setText("x2");
             // Dates travel as plain days, year first, with no time or zone.
             f->setFechas(QDate(2025, 3, 1), QDate(2025, 12, 31));
         },
         R"({"descripcion":"Pipeta","precio_costo":0,"precio_venta":0,"precio_promocional":null,"promocion_desde":"2025-03-01","promocion_hasta":"2025-12-31","stock_inicial":0,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"stock en números",
         [](ArticuloFormScreen* f) {
             // Blanks around a whole number are accepted, so this is sent as the number 12.
             f->stockInicial()->setText(" 12 ");
             f->stockMinimo()->setText("3");
         },
         R"({"descripcion":"Pipeta","precio_costo":0,"precio_venta":0,"precio_promocional":null,"promocion_desde":null,"promocion_hasta":null,"stock_inicial":12,"stock_minimo":3,"alicuota_iva":21.0})"},
    };
    for (const auto& caso : casos) {
        // Without this, enviado could return at once with the body that the previous case sent.
        backend.clearRequests();
        ArticuloFormScreen* f = abrirForm();
        // Each expected body has "Pipeta" without the blanks, so the trimming of the description
        // is checked in all the cases.
        f->descripcion()->setText(" Pipeta ");
        caso.llenar(f);
        f->guardar();
        const std::optional<Json> cuerpo = enviado("POST", "/articulos");
        ASSERT_TRUE(cuerpo) << caso.caso;
        EXPECT_EQ(cuerpo->dump(), caso.cuerpo) << caso.caso;
        // A successful save closes the form and uncovers the base page. Waiting for that here also
        // keeps this case's answer from arriving during the next one.
        EXPECT_TRUE(esperarHasta([&] { return shell->navegador()->top() == base; })) << caso.caso;
    }
}

// Editing: the stored values are shown, a cleared brand and promotion go away, no initial stock, and a rate the
// selector does not offer is kept.
TEST_F(ArticuloFormTest, EditarMandaLoBorradoYConservaLaAlicuota) {
    // Registered before the form opens, since this is the condition under which the rate selector
    // is shown.
    condicionIva("responsable_inscripto");
    ArticuloFormScreen* f = abrirForm(ArticuloModel::fromJson(articuloJson()));
    EXPECT_EQ(f->findChild<BarraDePagina*>()->titulo(), QStringLiteral("Editar artículo"));
    // Stored cents are shown as pesos with a decimal point and two digits: 1500000 becomes
    // 15000.00.
    EXPECT_EQ(f->precioVenta()->text(), QStringLiteral("15000.00"));
    EXPECT_EQ(f->precioPromocional()->text(), QStringLiteral("13900.00"));
    // The initial stock exists only for a new article; in an edit the accessor returns null, so it
    // must not be dereferenced there.
    EXPECT_EQ(f->stockInicial(), nullptr);
    // The selector appears once the tax condition has been answered, hence the wait rather than a
    // direct check.
    ASSERT_TRUE(esperarHasta([&] { return f->selectorIva()->isVisible(); }));
    // The stored 19 has no entry in the list, so the selector rests on 21 %. The body checked
    // below still carries 19.0, because what the selector shows was not chosen by the user.
    EXPECT_EQ(f->selectorIva()->currentText(), QStringLiteral("21 %"));

    f->marca()->setText(QString());
    // Clearing the promotional price sends null for it, but the promotion's start date is a
    // separate field and still goes out.
    f->precioPromocional()->setText(QString());
    f->guardar();
    const std::optional<Json> cuerpo = enviado("PUT", "/articulos/a1");
    ASSERT_TRUE(cuerpo);
    EXPECT_EQ(
        cuerpo->dump(),
        R"({"descripcion":"Alimento balanceado 15 kg","codigo_barras":"7790001","precio_costo":1000000,"precio_venta":1500000,"precio_promocional":null,"promocion_desde":"2025-01-10","promocion_hasta":null,"stock_minimo":3,"alicuota_iva":19.0})");
}

// Runs under the default condition from SetUp. The selector exists and holds its options even
// while it is hidden, which is why they can be read here.
TEST_F(ArticuloFormTest, ElSelectorDeIvaSoloParaResponsableInscripto) {
    ArticuloFormScreen* f = abrirForm();
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/arca/estado").size() == 1; }));
    // The request has only been received at this point. The events let its answer reach the form;
    // otherwise the selector could be hidden merely because nothing had arrived yet.
    procesarEventos(20);
    EXPECT_FALSE(f->selectorIva()->isVisible());
    QStringList etiquetas;
    for (int i = 0; i < f->selectorIva()->count(); ++i) etiquetas << f->selectorIva()->itemText(i);
    EXPECT_EQ(etiquetas.join(u'|'), QStringLiteral("21 %|10,5 %|27 %|5 %|2,5 %|0 %"));
}

// What is refused sends nothing: the message, or the field's own for a price the reader does not accept.
TEST_F(ArticuloFormTest, LoRechazadoNoSeManda) {
    // Each case fails in one place: either the snack bar has a text or the sale price field has
    // its own error, and the other stays empty. The promotional price must be strictly lower, so
    // 100 against 100 is refused, and a blank sale price counts as 0, so 5 is refused too.
    const struct {
        const char* descripcion;
        const char* venta;
        const char* promocional;
        const char* snack;
        const char* errorDeVenta;
    } casos[] = {
        {"  ", "100", "", "La descripción es obligatoria", ""},
        {"Pipeta", "100", "100", "El precio promocional debe ser menor al precio de venta", ""},
        {"Pipeta", "", "5", "El precio promocional debe ser menor al precio de venta", ""},
        {"Pipeta", "12a", "", "", "Revisá el precio."},
        {"Pipeta", "1.234,5,6", "", "", "Revisá el precio."},
    };
    for (const auto& caso : casos) {
        ArticuloFormScreen* f = abrirForm();
        f->descripcion()->setText(caso.descripcion);
        f->precioVenta()->setText(caso.venta);
        f->precioPromocional()->setText(caso.promocional);
        f->guardar();
        // Gives a request sent by mistake the time to reach the backend before the writes are
        // counted.
        procesarEventos(20);
        EXPECT_EQ(snack(), QString::fromUtf8(caso.snack)) << caso.venta;
        EXPECT_EQ(f->precioVenta()->errorText(), QString::fromUtf8(caso.errorDeVenta)) << caso.venta;
        // The requests are not cleared between cases, so this total has to stay at 0 through the
        // whole table.
        EXPECT_EQ(escrituras(), 0) << caso.venta;
        EXPECT_EQ(shell->navegador()->top(), f);
    }
}

TEST_F(ArticuloFormTest, UnGuardadoFallidoDejaLaPaginaConLoEscrito) {
    backend.on("POST", "/articulos", FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    ArticuloFormScreen* f = abrirForm();
    f->descripcion()->setText("Pipeta");
    f->guardar();
    // The failure is known only once the answer arrives, so the message is waited for before the
    // state of the page is checked.
    ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Error al guardar: "))) << snack().toStdString();
    EXPECT_EQ(shell->navegador()->top(), f);
    EXPECT_EQ(f->descripcion()->text(), QStringLiteral("Pipeta"));
    // The form must leave its busy state after a failure, or the user could not try the save
    // again.
    EXPECT_FALSE(f->ocupado());
}

// Each answer of the lookup and what the page does with it.
TEST_F(ArticuloFormTest, LaBusquedaPorCodigo) {
    Json propio = Json::object();
    propio["origen"] = "comercio";
    propio["articulo"] = articuloJson();
    backend.on("GET", "/articulos/buscar-codigo/7790001", FakeResponse::json(200, propio));
    Json sugerencia = Json::object();
    sugerencia["origen"] = "catalogo";
    // A catalogue suggestion carries texts to fill in, not an article with an id, so the page
    // stays a new article.
    sugerencia["sugerencia"] = Json{{"descripcion", "Pipeta antipulgas"}, {"marca", "Frontline"}};
    backend.on("GET", "/articulos/buscar-codigo/7791111", FakeResponse::json(200, sugerencia));
    // A 404 means that the code is unknown and gets its own message, apart from the one for a
    // failed request.
    backend.on("GET", "/articulos/buscar-codigo/000", FakeResponse::json(404, Json{{"message", "No"}}));
    backend.on("GET", "/articulos/buscar-codigo/500", FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    // A successful status with the suggestion missing from the body is reported as an error, like
    // the 500.
    backend.on("GET", "/articulos/buscar-codigo/sin", FakeResponse::json(200, Json{{"origen", "catalogo"}}));

    // The snack is compared as a prefix, because the error messages go on with a detail. A
    // suggested brand fills an empty field only: "Propia" is kept although the suggestion says
    // "Frontline".
    const struct {
        const char* codigo;
        const char* marcaEscrita;
        const char* snack;
        const char* marcaDespues;
    } casos[] = {
        {"000", "", "No se encontró información para este código.", ""},
        {" 7791111 ", "", "Datos completados automáticamente.", "Frontline"},
        {"7791111", "Propia", "Datos completados automáticamente.", "Propia"},
        {"500", "", "Error al buscar el código: ", ""},
        {"sin", "", "Error al buscar el código: ", ""},
    };
    for (const auto& caso : casos) {
        ArticuloFormScreen* f = abrirForm();
        f->marca()->setText(caso.marcaEscrita);
        f->codigoBarras()->setText(caso.codigo);
        // Enter in the code field starts the search, which is also how a scanner triggers it.
        QTest::keyClick(f->codigoBarras()->lineEdit(), Qt::Key_Return);
        // Checked without running any events: the search is marked as running within the key press
        // itself.
        EXPECT_TRUE(f->buscando());
        ASSERT_TRUE(esperarHasta([&] { return !f->buscando(); })) << caso.codigo;
        EXPECT_TRUE(snack().startsWith(QString::fromUtf8(caso.snack))) << caso.codigo << " " << snack().toStdString();
        EXPECT_EQ(f->marca()->text(), QString::fromUtf8(caso.marcaDespues)) << caso.codigo;
    }

    // A blank code asks nothing.
    ArticuloFormScreen* edicion = abrirForm(ArticuloModel::fromJson(articuloJson()));
    backend.clearRequests();
    edicion->buscarPorCodigo("   ");
    procesarEventos(20);
    // Only the code's search counts: an earlier form's reads may still reach the backend on a slow machine.
    for (const auto& r : backend.requests())
        EXPECT_FALSE(r.path.startsWith(QStringLiteral("/articulos/buscar-codigo"))) << r.path.toStdString();
    EXPECT_FALSE(edicion->buscando());
}

// A code of the business's own catalogue: the article being edited stays as typed (a scanner ends each code with
// Enter); another one replaces the page, asking first when anything besides the code differs from how it opened.
TEST_F(ArticuloFormTest, ElCodigoDeUnArticuloDelComercio) {
    Json propio = Json::object();
    propio["origen"] = "comercio";
    propio["articulo"] = articuloJson();
    backend.on("GET", "/articulos/buscar-codigo/7790001", FakeResponse::json(200, propio));
    // Same data under another id and code, so a lookup of 7790001 from its form finds a different
    // article from the one being edited.
    Json otro = articuloJson();
    otro["id"] = "a2";
    otro["descripcion"] = "Pipeta";
    otro["codigo_barras"] = "7792222";
    otro["alicuota_iva"] = 21;

    // What the lookup does to the page: leaves it alone, replaces it straight away, or asks first.
    enum class Tras { nada, reemplaza, pregunta };
    const struct {
        const char* caso;
        // The article the form opens with; empty opens it for a new one.
        std::optional<Json> editado;
        std::function<void(ArticuloFormScreen*)> cambiar;
        Tras tras;
    } casos[] = {
        {"el mismo artículo con cambios", articuloJson(),
         [](ArticuloFormScreen* f) {
             f->precioVenta()->setText("99999");
             f->marca()->setText("Otra");
         },
         Tras::nada},
        {"nuevo sin nada escrito", std::nullopt, [](ArticuloFormScreen*) {}, Tras::reemplaza},
        {"otro artículo, solo el código cambiado", otro, [](ArticuloFormScreen*) {}, Tras::reemplaza},
        {"nuevo con la descripción escrita", std::nullopt,
         [](ArticuloFormScreen* f) { f->descripcion()->setText("Escrito a mano"); }, Tras::pregunta},
        {"otro artículo con la marca cambiada", otro, [](ArticuloFormScreen* f) { f->marca()->setText("Otra"); },
         Tras::pregunta},
        {"otro artículo con las fechas quitadas", otro,
         [](ArticuloFormScreen* f) { f->setFechas(std::nullopt, std::nullopt); }, Tras::pregunta},
    };
    for (const auto& caso : casos) {
        for (const bool abrirlo : {false, true}) {
            // Both answers to the question are tried; the cases that ask nothing have no answer to
            // vary and run once.
            if (caso.tras != Tras::pregunta && abrirlo) continue;
            ArticuloFormScreen* f =
                abrirForm(caso.editado ? std::optional(ArticuloModel::fromJson(*caso.editado)) : std::nullopt);
            caso.cambiar(f);
            // Taken after the case's change, so an untouched page is one that still shows what was
            // typed, not what was stored.
            const QStringList antes = {f->descripcion()->text(), f->marca()->text(), f->precioVenta()->text()};
            const int paginas = shell->navegador()->depth();
            // The code is typed after the change and is not counted as one: the case where nothing
            // else differs replaces the page without asking.
            f->codigoBarras()->setText("7790001");
            QTest::keyClick(f->codigoBarras()->lineEdit(), Qt::Key_Return);
            ASSERT_TRUE(esperarHasta([&] { return !f->buscando(); })) << caso.caso;
            procesarEventos(20);

            auto* pregunta = dialogo<ConfirmacionDialog>();
            ASSERT_EQ(pregunta != nullptr, caso.tras == Tras::pregunta) << caso.caso;
            if (pregunta) {
                EXPECT_EQ(pregunta->texto()->text(),
                          QStringLiteral("Ese código es de «Alimento balanceado 15 kg». ¿Abrirlo? Se pierden los "
                                         "cambios sin guardar."));
                EXPECT_EQ(pregunta->botonCancelar()->text(), QStringLiteral("Seguir editando"));
                EXPECT_EQ(pregunta->botonConfirmar()->text(), QStringLiteral("Abrir"));
                (abrirlo ? pregunta->botonConfirmar() : pregunta->botonCancelar())->click();
                procesarEventos(20);
            }
            const bool reemplazada = caso.tras == Tras::reemplaza || abrirlo;
            // The depth is the same in all outcomes: opening the found article replaces the form
            // instead of stacking a second one above it.
            EXPECT_EQ(shell->navegador()->depth(), paginas) << caso.caso;
            EXPECT_EQ(snack(), QString()) << caso.caso;
            if (reemplazada) {
                auto* edicion = qobject_cast<ArticuloFormScreen*>(shell->navegador()->top());
                // The page on top must be another form, since reusing the old one could carry over
                // what had been typed.
                ASSERT_TRUE(edicion && edicion != f) << caso.caso;
                EXPECT_EQ(edicion->articulo()->id, QStringLiteral("a1")) << caso.caso;
                EXPECT_EQ(edicion->descripcion()->text(), QStringLiteral("Alimento balanceado 15 kg")) << caso.caso;
            } else {
                ASSERT_EQ(shell->navegador()->top(), f) << caso.caso;
                const QStringList despues = {f->descripcion()->text(), f->marca()->text(), f->precioVenta()->text()};
                EXPECT_EQ(despues, antes) << caso.caso;
            }
        }
    }
}

// The page closed while its request runs: nothing lands on the window, the write still reaches the backend.
TEST_F(ArticuloFormTest, CerrarConUnPedidoEnCurso) {
    FakeResponse lento = FakeResponse::json(201, articuloJson());
    // Long enough for the page to be gone before either answer comes back.
    lento.delay = 200ms;
    backend.on("POST", "/articulos", lento);
    FakeResponse busquedaLenta = FakeResponse::json(404, Json{{"message", "No"}});
    busquedaLenta.delay = 200ms;
    backend.on("GET", "/articulos/buscar-codigo/000", busquedaLenta);

    ArticuloFormScreen* f = abrirForm();
    f->descripcion()->setText("Pipeta");
    f->buscarPorCodigo("000");
    f->guardar();
    // No events run between the two calls above and this one, so both operations are pending when
    // the page goes. The form must not be used after this line.
    shell->navegador()->remove(f);
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", "/articulos").size() == 1; }));
    // Runs past both delays of 200 ms, so a message from a late answer would already be on the
    // window.
    procesarEventos(400);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(shell->navegador()->top(), base);
}

// A save answered after the page was left still reloads the catalogue and the edited article, which the pages
// beneath show.
TEST_F(ArticuloFormTest, UnGuardadoTerminadoConLaPaginaCerradaRecargaLoQueLoMuestra) {
    backend.on("GET", "/articulos",
               FakeResponse::json(200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}}));
    backend.on("GET", "/articulos/a1", FakeResponse::json(200, articuloJson()));
    FakeResponse lento = FakeResponse::json(200, articuloJson());
    lento.delay = 200ms;
    backend.on("PUT", "/articulos/a1", lento);
    ArticuloFormScreen* f = abrirForm(ArticuloModel::fromJson(articuloJson()));
    (void)c->container().read(articulosListProvider);
    (void)c->container().read(articuloDetailProvider(QStringLiteral("a1")));
    // Sets the starting point of one request for each provider, so that a second one can only come
    // from a reload after the save.
    ASSERT_TRUE(esperarHasta([&] {
        return backend.requestsTo("GET", "/articulos").size() == 1 &&
               backend.requestsTo("GET", "/articulos/a1").size() == 1;
    }));
    f->guardar();
    shell->navegador()->remove(f);
    // The test reads both providers on each turn of the wait, in place of the pages that would be
    // showing them; the reload is seen as a second request to each route.
    EXPECT_TRUE(esperarHasta([&] {
        (void)c->container().read(articulosListProvider);
        (void)c->container().read(articuloDetailProvider(QStringLiteral("a1")));
        return backend.requestsTo("GET", "/articulos").size() == 2 &&
               backend.requestsTo("GET", "/articulos/a1").size() == 2;
    }));
    EXPECT_EQ(backend.requestsTo("PUT", "/articulos/a1").size(), 1);
}

// A date outside the range moves to the nearer end, so 2020 gives the first day and 2030 the last,
// and a date inside it comes back unchanged.
TEST(SelectorDeFecha, AbreDentroDeSuRango) {
    const QDate primera(2024, 3, 1), ultima(2027, 3, 1);
    EXPECT_EQ(SelectorDeFecha::dentroDelRango(QDate(2020, 5, 5), primera, ultima), primera);
    EXPECT_EQ(SelectorDeFecha::dentroDelRango(QDate(2030, 5, 5), primera, ultima), ultima);
    EXPECT_EQ(SelectorDeFecha::dentroDelRango(QDate(2025, 5, 5), primera, ultima), QDate(2025, 5, 5));
}

}  // namespace
