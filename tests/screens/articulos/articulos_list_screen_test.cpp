// The catalogue list: the row texts and the stock colour table, the search requests, the permission gate, the
// bulk price dialog, and the bytes of the export and of the multipart import, with their messages; a page closed
// while a request runs; and without the backend, the local list whose rows are read by id as they are shown.
#include "screens/articulos/articulos_list_screen.h"

#include "../caja/caja_fixture.h"

#include "core/offline/sql_batch.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/platform/platform_exception.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/estado_vacio.h"
#include "providers/articulos_providers.h"
#include "providers/base/plataforma_providers.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulo_list_item.h"
#include "screens/articulos/articulos_list_model.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using namespace caja_test;
using C = AppTheme::Color;

// An unknown stock is written as an explicit null, while a missing minimum leaves its key out.
// Prices are in cents, so 100000 is $1000.00.
Json articuloJson(const char* id, const char* descripcion, std::optional<qint64> stock = 10,
                  std::optional<qint64> minimo = std::nullopt) {
    Json a = Json::object();
    a["id"] = id;
    a["descripcion"] = descripcion;
    a["precio_costo"] = 50000;
    a["precio_venta"] = 100000;
    a["stock_actual"] = stock ? Json(*stock) : Json(nullptr);
    if (minimo) a["stock_minimo"] = *minimo;
    return a;
}
Json paginaJson(Json datos) {
    // Read before the rows are moved into the page on the next line; afterwards the size would no
    // longer be that of the list.
    const auto total = datos.size();
    return Json{{"data", std::move(datos)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

// Sets only the two fields that the stock colour and text depend on.
ArticuloModel articulo(std::optional<qint64> stock, std::optional<qint64> minimo) {
    ArticuloModel a;
    a.stockActual = stock;
    a.stockMinimo = minimo;
    return a;
}

// Zero or less is an error whatever the minimum is. Above that, a stock equal to or below its
// minimum warns, so 2 of 2 warns and 3 of 2 does not. Without a minimum, 3 still warns and 5 does
// not, whereas an explicit minimum of 0 lets a stock of 1 pass.
TEST(ArticuloListItemTest, ColorYTextoDelStock) {
    struct Caso {
        std::optional<qint64> stock, minimo;
        C color;
        QString texto;
    };
    const Caso casos[] = {
        {std::nullopt, std::nullopt, C::textoSecundario, "Stock: -"},
        {std::nullopt, 4, C::textoSecundario, "Stock: - / mín. 4"},
        {0, 5, C::error, "Stock: 0 / mín. 5"},
        {-1, std::nullopt, C::error, "Stock: -1"},
        {3, std::nullopt, C::advertencia, "Stock: 3"},
        {3, 2, C::exito, "Stock: 3 / mín. 2"},
        {2, 2, C::advertencia, "Stock: 2 / mín. 2"},
        {4, 10, C::advertencia, "Stock: 4 / mín. 10"},
        {5, std::nullopt, C::exito, "Stock: 5"},
        {1, 0, C::exito, "Stock: 1 / mín. 0"},
    };
    for (const Caso& c : casos) {
        const ArticuloModel a = articulo(c.stock, c.minimo);
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(ArticuloListItem::colorDeStock(a), c.color);
        EXPECT_EQ(ArticuloListItem::textoDeStock(a), c.texto);
    }
}

// The list price and the price in force are separate fields. They differ only under a current
// promotion, and the row then shows both with an arrow between them; the brand and its separator
// appear only when there is a brand.
TEST(ArticuloListItemTest, SubtituloConMarcaYPromocion) {
    ArticuloModel a;
    a.precioVenta = 100000;
    a.precio = 100000;
    EXPECT_EQ(ArticuloListItem::subtitulo(a), "$1000.00");
    a.marca = QStringLiteral("Vitalcan");
    EXPECT_EQ(ArticuloListItem::subtitulo(a), "Vitalcan · $1000.00");
    a.promocionVigente = true;
    a.precio = 85000;
    EXPECT_EQ(ArticuloListItem::subtitulo(a), "Vitalcan · $1000.00 → $850.00");
    EXPECT_TRUE(ArticuloListItem::subtituloDePromocion(a));
}

// A multipart body's file part: its Content-Disposition line and its bytes.
struct ParteDeArchivo {
    QByteArray disposicion;
    QByteArray bytes;
};
// Cuts the first part out of a multipart body by its boundary, and returns nothing if the header
// names no boundary or the body lacks its delimiters. It takes the rest of the header as the
// boundary, so that must come last and without quotes.
std::optional<ParteDeArchivo> parteDeArchivo(const testing_support::FakeRequest& r) {
    const QByteArray tipo = r.header("Content-Type");
    const int i = tipo.indexOf("boundary=");
    if (i < 0) return std::nullopt;
    // In the body each boundary is preceded by two hyphens; the 9 skips the length of "boundary=".
    const QByteArray limite = "--" + tipo.mid(i + 9);
    const int inicio = r.body.indexOf(limite);
    // The line break before the closing delimiter belongs to the delimiter. Searching for it
    // together with the break keeps two extra bytes out of the file's contents.
    const int fin = r.body.indexOf("\r\n" + limite, inicio + limite.size());
    if (inicio < 0 || fin < 0) return std::nullopt;
    // Skips the line break after the opening delimiter, hence the 2 added to the start and taken
    // from the length.
    const QByteArray parte = r.body.mid(inicio + limite.size() + 2, fin - inicio - limite.size() - 2);
    // An empty line separates the part's headers from its bytes, and its four characters are
    // skipped below.
    const int cabeza = parte.indexOf("\r\n\r\n");
    const QByteArray cabeceras = parte.left(cabeza);
    ParteDeArchivo p;
    // Splitting at the line feed leaves a carriage return at the end of each header, which the
    // trimming removes.
    for (const QByteArray& linea : cabeceras.split('\n'))
        if (linea.startsWith("Content-Disposition")) p.disposicion = linea.trimmed();
    p.bytes = parte.mid(cabeza + 4);
    return p;
}

class ArticulosListTest : public CajaFixture {
protected:
    // The answer is built at each request from the current value of lista, so a test can change
    // the rows after the page is open and see them at the next reload.
    void SetUp() override {
        CajaFixture::SetUp();
        backend.on("GET", "/articulos",
                   [this](const testing_support::FakeRequest&) { return FakeResponse::json(200, paginaJson(lista)); });
    }
    // The file dialogs are handed over as the window opens, so a test that wants a new set has to
    // assign archivos before calling this.
    ArticulosListScreen* abrirLista(UserModel u = duena()) {
        abrirVentana(Sesion::data(u),
                     {dialogosDeArchivoProvider.overrideWithValue(std::shared_ptr<FileDialogs>(archivos))});
        auto* p = empujar(new ArticulosListScreen());
        esperarCarga();
        return p;
    }
    // First the provider must finish loading, then the events let the page take up the result; the
    // model and the view are not checked before both.
    void esperarCarga() {
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(articulosListProvider).isLoading(); }));
        procesarEventos();
    }
    // A running total for the whole test, so callers compare it with a count taken earlier rather
    // than with a fixed number.
    int pedidosDeLista() const { return int(backend.requestsTo("GET", "/articulos").size()); }
    // The text must match in full, and a wait that runs out returns false, so the caller has to
    // check the result.
    bool esperarSnack(const QString& texto) {
        return esperarHasta([&] { return snack() == texto; });
    }

    // The second article has no known stock, so the usual list contains a row without that number.
    Json lista = Json::array({articuloJson("a-1", "Alimento 15 kg"), articuloJson("a-2", "Collar", std::nullopt)});
    // Shared with the provider, so the test can read the requests recorded by the same object that
    // the page used.
    std::shared_ptr<FakeFileDialogs> archivos = std::make_shared<FakeFileDialogs>();
};

TEST_F(ArticulosListTest, FilasEnElOrdenDeLaRespuestaYVacio) {
    // Neither the ids nor the prices are in ascending order here by accident of the test data: a
    // list that sorted by id would put a-1 first and fail.
    lista = Json::array({articuloJson("a-2", "Collar"), articuloJson("a-1", "Alimento 15 kg")});
    auto* p = abrirLista();
    ASSERT_EQ(p->modelo()->rowCount(), 2);
    EXPECT_EQ(p->modelo()->articulos()[0].id, "a-2");
    EXPECT_EQ(p->modelo()->articulos()[1].id, "a-1");
    EXPECT_TRUE(p->vista()->isVisible());

    lista = Json::array();
    // Changing the search text triggers the request that brings the empty list; changing lista by
    // itself would not be noticed by the page.
    p->busqueda()->setText(QStringLiteral("zz"));
    esperarCarga();
    EXPECT_TRUE(p->vacio()->isVisible());
    EXPECT_EQ(p->vacio()->titulo()->text(), "No se encontraron artículos");
}

TEST_F(ArticulosListTest, SinRespuestaDelBackendMuestraLaCopiaLocal) {
    // The window is opened without the usual helper, because the local articles have to be written
    // before the list page exists.
    abrirVentana(Sesion::data(duena()));
    AppDatabase& db = c->container().read(appDatabaseProvider);
    SqlBatch lote;
    auto conPromocion =
        LocalArticulosCompanion::insert(QStringLiteral("l-1"), QStringLiteral("Alimento local 3 kg"), 40000, 80000);
    conPromocion.precioPromocional = 70000;
    lote.insertOrReplace(db.localArticulos(), conPromocion);
    lote.insertOrReplace(db.localArticulos(), LocalArticulosCompanion::insert(
                                                  QStringLiteral("l-2"), QStringLiteral("Collar local"), 1000, 2000));
    // The rows must be stored before the page asks for them, so the batch is waited for here.
    esperar(db.batch(std::move(lote)));
    // The connection is dropped, with no status at all. That is what makes the list fall back on
    // the local copy.
    backend.on("GET", "/articulos", FakeResponse::drop());
    auto* p = empujar(new ArticulosListScreen());
    esperarCarga();
    // The panel has to be on its data page: the failed request must not appear as an error when
    // there are local rows to show.
    ASSERT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    QStringList descripciones;
    for (const ArticuloModel& a : p->modelo()->articulos()) descripciones << a.descripcion;
    // Sorted because this test checks which rows are shown, not the order of the local search.
    descripciones.sort();
    EXPECT_EQ(descripciones, (QStringList{"Alimento local 3 kg", "Collar local"}));
    EXPECT_FALSE(p->vacio()->isVisible());
}

TEST_F(ArticulosListTest, CadaTeclaPideLaListaYBorrarLaPideSinBusqueda) {
    auto* p = abrirLista();
    const int antes = pedidosDeLista();
    p->busqueda()->setFocus();
    for (const QChar letra : QStringLiteral("coll")) {
        QTest::keyClicks(p->busqueda(), QString(letra));
        // Lets the page react to each letter before the next one, so that four letters make four
        // separate searches.
        procesarEventos();
    }
    // The count has to be met exactly: a list that waited for a pause in the typing would send
    // fewer requests.
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == antes + 4; }));
    esperarCarga();
    // One request per keystroke; they may reach the backend in any order, each on its own connection.
    QStringList buscados;
    const auto pedidos = backend.requestsTo("GET", "/articulos");
    for (qsizetype i = antes; i < pedidos.size(); ++i) buscados << pedidos[i].queryValue("search").value_or(QString());
    buscados.sort();
    EXPECT_EQ(buscados, (QStringList{"c", "co", "col", "coll"}));
    p->busqueda()->clear();
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == antes + 5; }));
    // With an empty box the parameter is left out of the request, rather than sent with an empty
    // value.
    EXPECT_FALSE(backend.requestsTo("GET", "/articulos").last().queryValue("search").has_value());
}

// A search left from an earlier visit does not filter the list under an empty box.
TEST_F(ArticulosListTest, LaBusquedaEmpiezaVaciaAlVolver) {
    auto* p = abrirLista();
    // An empty answer makes the first visit end on the empty state, so that the return with rows
    // can be told apart from it.
    lista = Json::array();
    p->busqueda()->setText(QStringLiteral("zul"));
    esperarCarga();
    ASSERT_TRUE(p->vacio()->isVisible());
    shell->navegador()->remove(p);
    procesarEventos();
    lista = Json::array({articuloJson("a-1", "Alimento 15 kg")});
    auto* otra = empujar(new ArticulosListScreen());
    esperarCarga();
    EXPECT_EQ(otra->busqueda()->text(), "");
    // The filter lives in a provider that can outlast the page, so it is checked as well as the
    // box. No search and an empty one count as the same here.
    EXPECT_EQ(c->container().read(articuloFiltersProvider).search.value_or(QString()), "");
    EXPECT_FALSE(backend.requestsTo("GET", "/articulos").last().queryValue("search").has_value());
    EXPECT_EQ(otra->modelo()->rowCount(), 1);
    EXPECT_FALSE(otra->vacio()->isVisible());
}

// The permission decides on the menu and the add button together. Searching and opening an article
// need none, so the cashier who can only enter sales still reaches the detail.
TEST_F(ArticulosListTest, SinPermisoNiMenuNiAgregarPeroLaFilaAbreElDetalle) {
    struct Caso {
        UserModel usuario;
        bool acciones;
    };
    const Caso casos[] = {{duena(), true},
                          {cajero({QStringLiteral("modificar_articulos")}), true},
                          {cajero({QStringLiteral("ingresar_ventas")}), false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.usuario.permissions.join(',').toStdString());
        auto* p = abrirLista(caso.usuario);
        EXPECT_EQ(p->botonMenu()->isVisible(), caso.acciones);
        EXPECT_EQ(p->botonAgregar()->isVisible(), caso.acciones);
        EXPECT_TRUE(p->busqueda()->isVisible());

        const QModelIndex segunda = p->modelo()->index(1);
        // The tap goes through the viewport at the row's own rectangle, so it tests the path from
        // a position on the screen to the article's id.
        QTest::mouseClick(p->vista()->viewport(), Qt::LeftButton, {}, p->vista()->visualRect(segunda).center());
        procesarEventos();
        auto* detalle = qobject_cast<ArticuloDetailScreen*>(shell->navegador()->top());
        ASSERT_TRUE(detalle);
        EXPECT_EQ(detalle->articuloId(), "a-2");
    }
}

// Builds n articles numbered from 0, with ids a-0 to a-(n-1), so a row's index is also the number
// in its id.
Json muchosArticulos(int n) {
    Json l = Json::array();
    for (int i = 0; i < n; ++i) {
        const std::string id = "a-" + std::to_string(i);
        l.push_back(articuloJson(id.c_str(), ("Artículo " + std::to_string(i)).c_str()));
    }
    return l;
}

// Scrolled to its end, the last row stands clear of the floating "+".
TEST_F(ArticulosListTest, ElUltimoRenglonQuedaLibreDelBotonAgregar) {
    lista = muchosArticulos(40);
    auto* p = abrirLista();
    ASSERT_EQ(p->modelo()->rowCount(), 40);
    QScrollBar* barra = p->vista()->verticalScrollBar();
    barra->setValue(barra->maximum());
    procesarEventos();
    const QRect ultimo = p->vista()->visualRect(p->modelo()->index(39));
    // The last row has to be fully in view first. If it were scrolled out, it would miss the
    // button in any case and the check below would prove nothing.
    ASSERT_TRUE(ultimo.top() >= 0 && ultimo.bottom() < p->vista()->viewport()->height()) << ultimo.y();
    // The row's rectangle is in the viewport's coordinates and the button has its own, so the
    // button's corner is taken through global coordinates to compare the two.
    const QRect boton(p->vista()->viewport()->mapFromGlobal(p->botonAgregar()->mapToGlobal(QPoint(0, 0))),
                      p->botonAgregar()->size());
    ASSERT_TRUE(p->botonAgregar()->isVisible());
    EXPECT_FALSE(ultimo.intersects(boton)) << ultimo.bottom() << " " << boton.top();
    // A short list does not scroll for that room.
    lista = muchosArticulos(2);
    // The search text is only a means to reload the list with the two rows.
    p->busqueda()->setText(QStringLiteral("a"));
    esperarCarga();
    // A maximum of 0 means that there is nothing to scroll, so the room kept for the button is not
    // added when the rows already fit.
    EXPECT_EQ(barra->maximum(), 0);
}

// Pulling the list down reloads it only when it shows its first row.
TEST_F(ArticulosListTest, TirarHaciaAbajoRecargaSoloDesdeArriba) {
    lista = muchosArticulos(40);
    auto* p = abrirLista();
    // A drag of 300 pixels down in four steps of 75, since a gesture is recognised from its moves
    // and not from the release alone.
    auto tirar = [&] {
        QWidget* v = p->vista()->viewport();
        const QPoint desde(40, 20);
        QTest::mousePress(v, Qt::LeftButton, {}, desde);
        for (int paso = 1; paso <= 4; ++paso) QTest::mouseMove(v, desde + QPoint(0, 75 * paso));
        QTest::mouseRelease(v, Qt::LeftButton, {}, desde + QPoint(0, 300));
        procesarEventos();
    };
    const int antes = pedidosDeLista();
    p->vista()->verticalScrollBar()->setValue(400);
    tirar();
    // Leaves time for an unwanted reload to start before the count is compared.
    procesarEventos(50);
    EXPECT_FALSE(p->area()->refrescando());
    EXPECT_EQ(pedidosDeLista(), antes);
    p->vista()->verticalScrollBar()->setValue(0);
    tirar();
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() == antes + 1; }));
    // The refresh indicator must also end, or the next pull could not start from a resting list.
    EXPECT_TRUE(esperarHasta([&] { return !p->area()->refrescando(); }));
}

// "+" opens an empty article form over the list.
TEST_F(ArticulosListTest, AgregarAbreElFormularioVacio) {
    auto* p = abrirLista();
    // The accessor returns a more general type, so the cast is what gives access to the click.
    qobject_cast<QAbstractButton*>(p->botonAgregar())->click();
    procesarEventos();
    auto* form = qobject_cast<ArticuloFormScreen*>(shell->navegador()->top());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->esEdicion());
}

// Whole numbers only, with blanks and a sign allowed. A percentage is kept as typed, while an
// amount is turned into cents, so "-5" gives -500 as an amount. Zero, decimals, words and a blank
// value are refused and leave the dialog open.
TEST_F(ArticulosListTest, DialogoMasivoLeeElValor) {
    abrirLista();
    struct Caso {
        int tipo;  // 0 percent, 1 fixed amount
        QString valor, marca;
        // Empty means that the dialog must refuse the value.
        std::optional<PreciosMasivos> esperado;
    };
    const Caso casos[] = {
        {1, "-5", "", PreciosMasivos{"precio_venta", std::nullopt, std::nullopt, "monto", -500}},
        {0, "10", "  Vitalcan ",
         PreciosMasivos{"precio_venta", QStringLiteral("Vitalcan"), std::nullopt, "porcentaje", 10}},
        {0, " +7 ", "", PreciosMasivos{"precio_venta", std::nullopt, std::nullopt, "porcentaje", 7}},
        {1, "-999999999", "", PreciosMasivos{"precio_venta", std::nullopt, std::nullopt, "monto", -99999999900}},
        {1, "1000000000", "", std::nullopt},          // past $ 999.999.999
        {1, "-99999999999999999", "", std::nullopt},  // its cents would not fit a qint64
        {0, "1000000000", "", std::nullopt},
        {0, "0", "", std::nullopt},
        {1, "1.5", "", std::nullopt},
        {0, "1,5", "", std::nullopt},
        {0, "diez", "", std::nullopt},
        {0, "", "", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor.toStdString());
        // Two levels: the outer one is filled when the dialog has finished, and the inner one
        // holds its answer, which is empty if it was closed without one. That tells a dialog still
        // open from one that was cancelled.
        std::optional<std::optional<PreciosMasivos>> resultado;
        // The coroutine gets the pointer and the parent as parameters, which are kept in its
        // frame. Captures would belong to the temporary lambda, which is gone by the time the
        // coroutine resumes.
        lanzar(
            [](std::optional<std::optional<PreciosMasivos>>* r, QWidget* desde) -> QCoro::Task<void> {
                *r = co_await ActualizarPreciosMasivoDialog::mostrar(desde);
            }(&resultado, shell.get()),
            QStringLiteral("prueba"));
        procesarEventos();
        auto* d = dialogo<ActualizarPreciosMasivoDialog>();
        ASSERT_TRUE(d);
        // The value field takes the focus on opening, so the user can type the number at once.
        EXPECT_TRUE(d->campoValor()->lineEdit()->hasFocus());
        d->selectorTipo()->setCurrentIndex(caso.tipo);
        d->campoMarca()->setText(caso.marca);
        d->campoValor()->setText(caso.valor);
        d->confirmar();
        procesarEventos();
        if (caso.esperado) {
            ASSERT_TRUE(resultado.has_value());
            EXPECT_EQ(*resultado, caso.esperado);
        } else {
            EXPECT_FALSE(resultado.has_value());
            // The very same dialog must still be there, not a new one opened after the refusal.
            EXPECT_EQ(dialogo<ActualizarPreciosMasivoDialog>(), d);
            // Closing it ends the coroutine while resultado still exists, and also shows that a
            // cancelled dialog returns an empty answer.
            d->cerrar();
            procesarEventos();
            ASSERT_TRUE(resultado.has_value());
            EXPECT_FALSE(resultado->has_value());
        }
    }
}

TEST_F(ArticulosListTest, CambioMasivoEnviaElCuerpoYRecargaLaLista) {
    struct Caso {
        int status;
        Json respuesta;
        QString snack;
        // Whether the list must be asked for again: only when the backend accepted the change.
        bool recarga;
    };
    const Caso casos[] = {
        {200, Json{{"actualizados", 12}}, "12 artículos actualizados", true},
        {422, Json{{"message", "El valor es inválido."}, {"errors", Json::object()}},
         "No se pudo actualizar: El valor es inválido.", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.status);
        backend.on("POST", "/articulos/actualizar-precios-masivo", FakeResponse::json(caso.status, caso.respuesta));
        auto* p = abrirLista();
        const int antes = pedidosDeLista();
        p->actualizarPreciosMasivo();
        procesarEventos();
        auto* d = dialogo<ActualizarPreciosMasivoDialog>();
        ASSERT_TRUE(d);
        // The second entry is the cost price; the dialog starts on the sale price.
        d->selectorCampo()->setCurrentIndex(1);
        d->campoRubro()->setText(QStringLiteral("Alimentos"));
        // The type is left as it opens, so this is ten percent less and not ten pesos.
        d->campoValor()->setText(QStringLiteral("-10"));
        d->confirmar();
        EXPECT_TRUE(esperarSnack(caso.snack));
        // A reload, if there is one, has to finish before the requests are counted and the next
        // case opens its own window.
        esperarCarga();
        const Json cuerpo = backend.requestsTo("POST", "/articulos/actualizar-precios-masivo").last().json();
        // The brand left blank is sent as null and its key stays in the body, unlike in the
        // article form, where a blank brand drops the key.
        EXPECT_EQ(cuerpo, (Json{{"marca", nullptr},
                                {"rubro", "Alimentos"},
                                {"campo", "precio_costo"},
                                {"tipo", "porcentaje"},
                                {"valor", -10}}));
        EXPECT_EQ(pedidosDeLista() > antes, caso.recarga);
    }
}

TEST_F(ArticulosListTest, ExportarGuardaLosBytesTalCualLlegan) {
    // Line breaks of two characters and letters outside ASCII, so that decoding the file as text
    // or normalising its line ends would change the bytes and fail the comparison.
    const QByteArray csv = QByteArray("codigo;descripcion\r\n779;Ñandú \xE2\x80\x94 1 kg\r\n");
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        // Whether the user picks a path in the save dialog; without an answer the dialog counts as
        // cancelled.
        bool guarda;
        // The error raised by the write itself, after a path was chosen; its message is shown to
        // the user behind the page's own prefix.
        std::optional<PlatformException> fallaAlGuardar;
        QString snack;
    };
    const Caso casos[] = {
        {"bytes", FakeResponse::bytes(200, csv, "text/csv"), true, std::nullopt, "Guardado en /tmp/articulos.csv"},
        // An empty catalogue is an empty file, written all the same.
        {"vacio", FakeResponse::empty(200), true, std::nullopt, "Guardado en /tmp/articulos.csv"},
        {"cancelado", FakeResponse::bytes(200, csv, "text/csv"), false, std::nullopt, ""},
        {"disco lleno", FakeResponse::bytes(200, csv, "text/csv"), true,
         PlatformException(QStringLiteral("write_failed"), QStringLiteral("No queda espacio en el dispositivo")),
         "No se pudo exportar: No queda espacio en el dispositivo"},
        {"error 500", FakeResponse::json(500, Json{{"message", "Falló"}}), false, std::nullopt,
         "No se pudo exportar: El servidor respondió con el estado 500: Falló"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new set of dialogs for each case, made before the window opens, so the first recorded
        // request belongs to this case.
        archivos = std::make_shared<FakeFileDialogs>();
        if (caso.guarda) archivos->answerSave(QStringLiteral("/tmp/articulos.csv"));
        archivos->saveFailure = caso.fallaAlGuardar;
        backend.on("GET", "/articulos/exportar", caso.respuesta);
        auto* p = abrirLista();
        p->exportar();
        // When the download fails there is nothing to save, so the dialog must not have been
        // opened, and the checks on its request do not apply.
        if (std::string(caso.nombre) == "error 500") {
            EXPECT_TRUE(esperarSnack(caso.snack)) << snack().toStdString();
            EXPECT_TRUE(archivos->saveRequests.isEmpty());
            continue;
        }
        ASSERT_TRUE(esperarHasta([&] { return !archivos->saveRequests.isEmpty(); }));
        procesarEventos();
        const FakeFileDialogs::SaveRequest& pedido = archivos->saveRequests.first();
        EXPECT_EQ(pedido.title, "Guardar catálogo");
        EXPECT_EQ(pedido.suggestedName, "articulos.csv");
        // The bytes go to the dialog even in the cases where it is cancelled or the write fails,
        // so they can be compared in all of these.
        EXPECT_EQ(pedido.bytes, std::string(caso.nombre) == "vacio" ? QByteArray() : csv);
        // Cancelling is the user's own choice and gets no message.
        if (caso.snack.isEmpty())
            EXPECT_EQ(snack(), "");
        else
            EXPECT_TRUE(esperarSnack(caso.snack)) << snack().toStdString();
    }
}

TEST_F(ArticulosListTest, ImportarEnviaSoloElNombreYDiceQueCambio) {
    // The last line has a letter of two bytes in UTF-8, so a conversion of the file on its way out
    // would be noticed.
    const QByteArray csv = QByteArray("codigo;precio\r\nA1;100\r\n\xC3\xB1;5\r\n");
    struct Caso {
        // The name as the dialog gives it, which may be a whole path with either kind of slash.
        // Only the last component is sent, and the quotes inside it become %22 because the header
        // puts the name between quotes.
        QString nombreElegido;
        int status;
        Json respuesta;
        QByteArray disposicion;
        QString snack;
        bool recarga;
    };
    // The message changes with the codes that were not found: without any it gives just the number
    // updated, and with A1 and B2 it gives their count and lists them.
    const Caso casos[] = {
        {"lista.csv", 200, Json{{"actualizados", 3}, {"no_encontrados", Json::array()}},
         R"(Content-Disposition: form-data; name="archivo"; filename="lista.csv")", "3 artículos actualizados", true},
        {"/home/ana/Documentos/lista.csv", 200, Json{{"actualizados", 3}, {"no_encontrados", {"A1", "B2"}}},
         R"(Content-Disposition: form-data; name="archivo"; filename="lista.csv")",
         "3 actualizados · 2 no encontrados: A1, B2", true},
        {"C:\\Users\\ana\\precios \"marzo\".csv", 200, Json{{"actualizados", 1}, {"no_encontrados", Json::array()}},
         R"(Content-Disposition: form-data; name="archivo"; filename="precios %22marzo%22.csv")",
         "1 artículos actualizados", true},
        {"lista.csv", 422, Json{{"message", "El archivo no es válido."}, {"errors", Json::object()}},
         R"(Content-Disposition: form-data; name="archivo"; filename="lista.csv")",
         "No se pudo importar: El archivo no es válido.", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombreElegido.toStdString());
        archivos = std::make_shared<FakeFileDialogs>();
        archivos->answerOpen({PickedFile{caso.nombreElegido, caso.nombreElegido, csv}});
        backend.on("POST", "/articulos/importar", FakeResponse::json(caso.status, caso.respuesta));
        auto* p = abrirLista();
        const int antes = pedidosDeLista();
        p->importar();
        EXPECT_TRUE(esperarSnack(caso.snack)) << snack().toStdString();
        esperarCarga();
        // One dialog for each import, and it offers files ending in csv only.
        ASSERT_EQ(archivos->openRequests.size(), 1);
        EXPECT_EQ(archivos->openRequests.first().extensions, QStringList{"csv"});
        // The part is taken from the raw body, since the file name's exact form and the untouched
        // bytes are what the backend receives.
        const auto parte = parteDeArchivo(backend.requestsTo("POST", "/articulos/importar").last());
        ASSERT_TRUE(parte);
        EXPECT_EQ(parte->disposicion, caso.disposicion);
        EXPECT_EQ(parte->bytes, csv);
        EXPECT_EQ(pedidosDeLista() > antes, caso.recarga);
    }
}

TEST_F(ArticulosListTest, ImportarSinArchivoOVacioNoEnviaNada) {
    // The first choice is a cancelled dialog, which returns no files; the second is a file that
    // exists but has no bytes.
    const QList<PickedFile> elegidos[] = {{}, {PickedFile{"vacio.csv", "/tmp/vacio.csv", QByteArray()}}};
    for (const QList<PickedFile>& elegido : elegidos) {
        archivos = std::make_shared<FakeFileDialogs>();
        archivos->answerOpen(elegido);
        auto* p = abrirLista();
        p->importar();
        EXPECT_TRUE(esperarHasta([&] { return archivos->openRequests.size() == 1; }));
        // The dialog has been answered by now, and an upload would start from that answer, so it
        // is given the chance to do so before the check.
        procesarEventos();
        EXPECT_TRUE(backend.requestsTo("POST", "/articulos/importar").isEmpty());
        EXPECT_EQ(snack(), "");
    }
}

TEST_F(ArticulosListTest, CerrarLaPaginaConLaImportacionEnCursoRecargaSinMensaje) {
    // The delay keeps the answer back until the page has been closed.
    backend.on("POST", "/articulos/importar",
               FakeResponse::json(200, Json{{"actualizados", 2}, {"no_encontrados", Json::array()}})
                   .withDelay(std::chrono::milliseconds(300)));
    archivos->answerOpen({PickedFile{"lista.csv", "/tmp/lista.csv", "A1;1\n"}});
    auto* p = abrirLista();
    // Another reader of the list stays after the page (the next visit's page would be one).
    auto otroLector = c->container().listen(articulosListProvider, [](const auto&) {});
    // Counted after the first load, so that a later request can only be the reload caused by the
    // import.
    const int antes = pedidosDeLista();
    p->importar();
    ASSERT_TRUE(backend.waitForRequests(int(backend.requests().size()) + 1));
    // The page goes while its import is still waiting for the answer.
    shell->navegador()->pop();
    procesarEventos();
    // The answer still reloads the list, though nobody is left to tell.
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() > antes; }));
    // The backend did answer with a count, but the message belongs to the page and is dropped with
    // it.
    EXPECT_EQ(snack(), "");
}

// The page closed while the export's request runs: the file is still asked for and written, and nothing is said.
TEST_F(ArticulosListTest, CerrarLaPaginaConLaExportacionEnCursoGuardaSinMensaje) {
    backend.on(
        "GET", "/articulos/exportar",
        FakeResponse::bytes(200, "codigo;descripcion\r\n", "text/csv").withDelay(std::chrono::milliseconds(300)));
    archivos->answerSave(QStringLiteral("/tmp/articulos.csv"));
    auto* p = abrirLista();
    p->exportar();
    // The page is closed only once the request has reached the backend, so that the export is
    // really under way.
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", "/articulos/exportar").isEmpty(); }));
    shell->navegador()->pop();
    procesarEventos();
    // The save dialog is opened after the page is gone, so the export cannot depend on the page
    // for it.
    ASSERT_TRUE(esperarHasta([&] { return !archivos->saveRequests.isEmpty(); }));
    EXPECT_EQ(archivos->saveRequests.first().bytes, QByteArray("codigo;descripcion\r\n"));
    procesarEventos(50);
    EXPECT_EQ(snack(), "");
}

// The page closed while the bulk change runs: the change still reloads the list, and nothing is said.
TEST_F(ArticulosListTest, CerrarLaPaginaConElCambioMasivoEnCursoRecargaSinMensaje) {
    // Held back for 300 ms, so that the change is still running when the page is closed.
    backend.on("POST", "/articulos/actualizar-precios-masivo",
               FakeResponse::json(200, Json{{"actualizados", 4}}).withDelay(std::chrono::milliseconds(300)));
    auto* p = abrirLista();
    // Stands for another reader of the list. With the page gone, it is what keeps the provider in
    // use, so that the reload becomes a request.
    auto otroLector = c->container().listen(articulosListProvider, [](const auto&) {});
    const int antes = pedidosDeLista();
    p->actualizarPreciosMasivo();
    procesarEventos();
    auto* d = dialogo<ActualizarPreciosMasivoDialog>();
    ASSERT_TRUE(d);
    d->campoValor()->setText(QStringLiteral("10"));
    d->confirmar();
    // The dialog only hands back the values; the page sends the request afterwards, so it is
    // waited for before the page is closed.
    ASSERT_TRUE(
        esperarHasta([&] { return !backend.requestsTo("POST", "/articulos/actualizar-precios-masivo").isEmpty(); }));
    shell->navegador()->pop();
    procesarEventos();
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() > antes; }));
    EXPECT_EQ(snack(), "");
}

// Without an answer from the backend, over more local articles than one window holds: the list is their ids, and the
// rows are read by id as the view shows them.
class ArticulosLocalesTest : public ArticulosListTest {
protected:
    // The tests look at rows as far down as 290, so a smaller number would need other rows in
    // them.
    static constexpr int kFilas = 300;

    // Replaces the answer registered by the base class, so each load of the list ends without a
    // response and uses the local articles.
    void SetUp() override {
        ArticulosListTest::SetUp();
        backend.on("GET", "/articulos", FakeResponse::drop());
    }
    // Writes all the articles in one batch and waits for it before the page opens, so the first
    // local search already finds the full set. The extra overrides are added to the one for the
    // file dialogs.
    ArticulosListScreen* abrirLocal(std::vector<Override> extra = {}) {
        extra.push_back(dialogosDeArchivoProvider.overrideWithValue(std::shared_ptr<FileDialogs>(archivos)));
        abrirVentana(Sesion::data(duena()), std::move(extra));
        esperar(db().batch([&](SqlBatch& b) {
            for (int i = 0; i < kFilas; ++i) {
                // The ids have three digits, from l-000 to l-299, but the numbers in the
                // descriptions are not padded. The order of the rows should therefore be taken
                // from enOrden and not from i.
                auto a = LocalArticulosCompanion::insert(QStringLiteral("l-%1").arg(i, 3, 10, QLatin1Char('0')),
                                                         QStringLiteral("Artículo local %1").arg(i), 1000, 2000);
                // Stocks from 0 to 6, in turn.
                a.stockActual = i % 7;
                b.insert(db().localArticulos(), a);
            }
        }));
        auto* p = empujar(new ArticulosListScreen());
        esperarCarga();
        return p;
    }
    AppDatabase& db() { return c->container().read(appDatabaseProvider); }
    // The ids in the order of the local search.
    QStringList enOrden() {
        // The function given to the search picks out the id of each row, so the test compares ids
        // without building the articles.
        return esperar(
            db().localArticulos().buscar(std::nullopt, std::nullopt, [](const LocalArticulo& a) { return a.id; }));
    }
    // The article of the row once its window has arrived (asked for by looking).
    static const ArticuloModel* esperarFila(ArticulosListScreen* p, int fila) {
        const ArticuloModel* a = nullptr;
        // Asking the model for the article is what starts the reading of its window, so the
        // question is repeated until it gives one. If the wait runs out the result is null, which
        // callers assert before they use it.
        esperarHasta([&] { return (a = p->modelo()->articulo(p->modelo()->index(fila))) != nullptr; });
        return a;
    }
    ArticuloDetailScreen* detalleAbierto() { return qobject_cast<ArticuloDetailScreen*>(shell->navegador()->top()); }
};

// The first rows come with the list; a row further down is a placeholder until its window arrives, then it paints,
// names and opens its own article, by a tap and by Enter on the current row.
TEST_F(ArticulosLocalesTest, LasFilasSeLeenAlMostrarseYActuanSobreSuArticulo) {
    auto* p = abrirLocal();
    const QStringList ids = enOrden();
    ArticulosListModel* m = p->modelo();
    // The model knows its full length from the ids alone, before the rows further down have been
    // read.
    ASSERT_EQ(m->rowCount(), kFilas);
    ASSERT_NE(m->articulo(m->index(0)), nullptr);
    EXPECT_EQ(m->articulo(m->index(0))->id, ids[0]);
    const QModelIndex lejana = m->index(250);
    // Row 250 is too far from the top to have come with the list, so it is still a placeholder.
    EXPECT_TRUE(ArticulosListModel::esperaSuFila(lejana));

    p->vista()->scrollTo(lejana, QAbstractItemView::PositionAtTop);
    // Painting is what makes the view ask for the rows it shows, so it is forced here rather than
    // left to a later event.
    p->vista()->viewport()->repaint();
    const ArticuloModel* a = esperarFila(p, 250);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, ids[250]);
    EXPECT_EQ(m->data(lejana).toString(), a->descripcion);
    // Every row in view is its own article.
    const QRect visible = p->vista()->viewport()->rect();
    // Starts at the first row in view and stops at row 260, or at the last row if the list were
    // shorter.
    for (int fila = p->vista()->indexAt(visible.topLeft()).row(); fila <= std::min(kFilas - 1, 260); ++fila) {
        SCOPED_TRACE(fila);
        const ArticuloModel* enVista = esperarFila(p, fila);
        ASSERT_NE(enVista, nullptr);
        EXPECT_EQ(enVista->id, ids[fila]);
        EXPECT_FALSE(ArticulosListModel::esperaSuFila(m->index(fila)));
    }

    // The row was scrolled into view above, so its rectangle is a place that can be tapped.
    QTest::mouseClick(p->vista()->viewport(), Qt::LeftButton, {}, p->vista()->visualRect(lejana).center());
    procesarEventos();
    ASSERT_TRUE(detalleAbierto());
    EXPECT_EQ(detalleAbierto()->articuloId(), ids[250]);
    shell->navegador()->pop();
    procesarEventos();
    ASSERT_EQ(shell->navegador()->top(), p);

    p->vista()->setFocus();
    // A different row from the one tapped, so that Enter is seen to act on the current row and not
    // on the last one opened.
    p->vista()->setCurrentIndex(m->index(251));
    QTest::keyClick(p->vista(), Qt::Key_Return);
    procesarEventos();
    ASSERT_TRUE(detalleAbierto());
    EXPECT_EQ(detalleAbierto()->articuloId(), ids[251]);
}

// A row gone after its id was read (deleted without the list being told, as between a pull's write and the list's
// reload) is left out when its window is read: the rows after it move up, each still its own article.
TEST_F(ArticulosLocalesTest, UnaFilaBorradaDespuesDeLeerSuIdSeOmite) {
    auto* p = abrirLocal();
    const QStringList ids = enOrden();
    // The last argument names no changed tables, so nobody is told of the deletion and the model
    // goes on with an id that no longer has a row.
    esperar(db().customStatement(QStringLiteral("DELETE FROM local_articulos WHERE id = ?"), {ids[200]}, {}));
    ArticulosListModel* m = p->modelo();
    // Each turn asks for row 200, which makes its window be read; the missing id is discovered
    // then, and the count drops from 300 to 299.
    ASSERT_TRUE(esperarHasta([&] {
        (void)m->articulo(m->index(200));
        return m->rowCount() == kFilas - 1;
    }));
    EXPECT_EQ(esperarFila(p, 199)->id, ids[199]);
    // The place of the deleted article is taken by the one after it, while row 199 above has not
    // moved.
    EXPECT_EQ(esperarFila(p, 200)->id, ids[201]);
    // The last article was at index 299 and is now at 298.
    EXPECT_EQ(esperarFila(p, kFilas - 2)->id, ids.last());
    // The old last index is now past the end, and the model answers null for it.
    EXPECT_EQ(m->articulo(m->index(kFilas - 1)), nullptr);
}

// A write of the local articles (a pull) runs the local search again, with no new request; the changed row shows its
// new text.
TEST_F(ArticulosLocalesTest, UnaEscrituraDeLaCopiaRecargaLaLista) {
    auto* p = abrirLocal();
    const int pedidos = pedidosDeLista();
    SqlBatch lote;
    // The id already exists, so this replaces its row; the next one is new and makes the list one
    // longer.
    lote.insertOrReplace(db().localArticulos(), LocalArticulosCompanion::insert(
                                                    QStringLiteral("l-000"), QStringLiteral("Renombrado"), 1000, 2000));
    lote.insertOrReplace(
        db().localArticulos(),
        LocalArticulosCompanion::insert(QStringLiteral("l-nuevo"), QStringLiteral("Recién llegado"), 1000, 2000));
    esperar(db().batch(std::move(lote)));
    ArticulosListModel* m = p->modelo();
    ASSERT_TRUE(esperarHasta([&] { return m->rowCount() == kFilas + 1; }));
    // Read again after the write, because a new description can move an article to another row.
    const QStringList ids = enOrden();
    for (const auto& [id, descripcion] : {std::pair{"l-000", "Renombrado"}, std::pair{"l-nuevo", "Recién llegado"}}) {
        SCOPED_TRACE(id);
        // The row is found by its id in the new order, and not by the place it had before.
        const ArticuloModel* a = esperarFila(p, int(ids.indexOf(QString::fromLatin1(id))));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->id, id);
        EXPECT_EQ(a->descripcion, QString::fromUtf8(descripcion));
    }
    // The backend is not involved: the change of the local table is enough to repeat the search.
    EXPECT_EQ(pedidosDeLista(), pedidos);
}

// A window whose read fails is asked for again when the view next paints its rows, at most once a second; after three
// failures in a row the page says so once and asks no more, until the local copy changes or the search does.
TEST_F(ArticulosLocalesTest, UnaLecturaFallidaSeReintentaYTrasTresLoDiceUnaVez) {
    // Time in the model's pauses moves only when the test advances it, so the limit of one attempt
    // a second can be checked without waiting.
    FakeTimerSource timers;
    auto* p = abrirLocal({temporizadoresProvider.overrideWith(
        [&timers](Ref&) { return std::shared_ptr<TimerSource>(&timers, [](TimerSource*) {}); })});
    ArticulosListModel* m = p->modelo();
    // Counts the messages as they are shown. Looking at the current text alone could not tell one
    // message from the same one repeated.
    QSignalSpy dichos(shell->snacks(), &SnackHost::mostrado);
    // With its table under another name each read of a window fails; the opposite call makes the
    // rows readable again.
    const auto cambiarTabla = [&](const char* de, const char* a) {
        // Not announced: the list is not told, as with a file that stops answering.
        esperar(db().customStatement(
            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(de), QLatin1String(a)), {}, {}));
    };
    // Brings a row to the top, paints it and lets a read that this starts come to its end, whether
    // it succeeds or fails.
    const auto mirar = [&](int fila) {
        p->vista()->scrollTo(m->index(fila), QAbstractItemView::PositionAtTop);
        p->vista()->viewport()->repaint();
        procesarEventos(10);
    };
    // Each row lies out of every window already at hand (the list's first rows, those around the last row looked at
    // when the copy is read again, those read before), so that its own window is read.
    struct Caso {
        // fila is the row whose reads fail, reanudar is what makes the list ask again, and
        // filaLuego is the row looked at after that.
        const char* nombre;
        int fila;
        std::function<void()> reanudar;
        int filaLuego;
    };
    // The search word is part of all the original descriptions, so the list stays long enough for
    // row 150 to exist.
    const Caso casos[] = {
        {"la copia cambia", 250,
         [&] {
             esperar(db().localArticulos().insert(LocalArticulosCompanion::insert(
                 QStringLiteral("l-nuevo"), QStringLiteral("Recién llegado"), 1000, 2000)));
         },
         100},
        {"la búsqueda cambia", 290, [&] { p->busqueda()->setText(QStringLiteral("Artículo")); }, 150},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The messages of the previous case must not count in this one.
        dichos.clear();
        cambiarTabla("local_articulos", "local_articulos_aparte");
        mirar(c.fila);
        // Painted again and again within the second after the failure: not asked again, so not failed again.
        for (int i = 0; i < 5; ++i) mirar(c.fila);
        EXPECT_EQ(dichos.count(), 0);
        // The pause is over, so the next look makes the second attempt; two failures are still not
        // reported.
        timers.avanzar(ArticulosListModel::kPausaTrasFallo);
        mirar(c.fila);
        EXPECT_EQ(dichos.count(), 0);
        // After this pause comes the third attempt, whose failure is the one that gets reported.
        timers.avanzar(ArticulosListModel::kPausaTrasFallo);
        mirar(c.fila);
        ASSERT_TRUE(esperarHasta([&] { return dichos.count() == 1; }));
        EXPECT_EQ(dichos.first().first().toString(), QStringLiteral("No se pudo leer la lista de artículos."));

        // It asks no more, though the rows could now be read.
        cambiarTabla("local_articulos_aparte", "local_articulos");
        // Three more pauses with the table back in place: a model that kept trying would fill the
        // row here.
        for (int i = 0; i < 3; ++i) {
            timers.avanzar(ArticulosListModel::kPausaTrasFallo);
            mirar(c.fila);
        }
        // Still a placeholder although the data could be read, which shows that no attempt was
        // made.
        EXPECT_TRUE(ArticulosListModel::esperaSuFila(m->index(c.fila)));
        EXPECT_EQ(dichos.count(), 1);

        c.reanudar();
        // The row is looked at on each turn, because its window is requested by painting it and
        // the new list of ids may arrive after the first look.
        ASSERT_TRUE(esperarHasta([&] {
            mirar(c.filaLuego);
            return !ArticulosListModel::esperaSuFila(m->index(c.filaLuego));
        }));
        // Resuming succeeds without repeating the message.
        EXPECT_EQ(dichos.count(), 1);
    }
}

// The export and the bulk price change read nothing of the rows: over a local list they act as over any other.
TEST_F(ArticulosLocalesTest, ExportarYCambiarPreciosSobreLaListaLocal) {
    backend.on("GET", "/articulos/exportar", FakeResponse::bytes(200, "codigo;descripcion\r\n", "text/csv"));
    backend.on("POST", "/articulos/actualizar-precios-masivo", FakeResponse::json(200, Json{{"actualizados", 3}}));
    archivos->answerSave(QStringLiteral("/tmp/articulos.csv"));
    auto* p = abrirLocal();
    p->exportar();
    EXPECT_TRUE(esperarSnack(QStringLiteral("Guardado en /tmp/articulos.csv"))) << snack().toStdString();
    // The export asks the backend for the file, so it saves the bytes that came back and none of
    // the local rows.
    ASSERT_EQ(archivos->saveRequests.size(), 1);
    EXPECT_EQ(archivos->saveRequests.first().bytes, QByteArray("codigo;descripcion\r\n"));

    const int antes = pedidosDeLista();
    p->actualizarPreciosMasivo();
    procesarEventos();
    auto* d = dialogo<ActualizarPreciosMasivoDialog>();
    ASSERT_TRUE(d);
    d->campoValor()->setText(QStringLiteral("10"));
    d->confirmar();
    EXPECT_TRUE(esperarSnack(QStringLiteral("3 artículos actualizados")));
    // With brand and category blank both go as null, and the field and type are those that the
    // dialog opens with.
    EXPECT_EQ(
        backend.requestsTo("POST", "/articulos/actualizar-precios-masivo").last().json(),
        (Json{
            {"marca", nullptr}, {"rubro", nullptr}, {"campo", "precio_venta"}, {"tipo", "porcentaje"}, {"valor", 10}}));
    // Reloaded: asked again, and without an answer the local rows again.
    EXPECT_TRUE(esperarHasta([&] { return pedidosDeLista() > antes; }));
    esperarCarga();
    // The repeated request gets no answer either, so the full local list is shown again instead of
    // an error or an empty page.
    EXPECT_EQ(p->modelo()->rowCount(), kFilas);
}

}  // namespace
