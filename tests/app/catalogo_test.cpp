// The whole application at the catalogue, as the owner uses it: an article created from the catalogue page and
// sold at the counter; its stock adjusted on its detail, the movement in its history; the ways to the catalogue and
// to an article's detail (home shortcut, notices and the low-stock report); and, with the backend unreachable, the
// articles copied to the device by the first synchronisation still listed.
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulos_list_model.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/articulos/movimiento_stock_item.h"
#include "screens/home/acceso_seccion.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/notificaciones_boton.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/pos/pos_screen.h"

#include "app/pasos_en_la_app.h"
#include "support/app_completa.h"
#include "support/id_enviado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListView>
#include <QTest>

#include <map>
#include <memory>

namespace {

using app_test::ingresarTrasElPrimerCiclo;
using testing_support::AppCompleta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Gives an empty string for a missing key, a null and a value that is not text. listar(), crear()
// and movimientos() rely on that: an article without a description or a sale item without an
// article id compares as empty instead of throwing.
QString textoDelCatalogo(const Json& j, const char* clave) {
    const auto it = j.find(clave);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The catalogue side of the test backend: the list with its search, the creation of an article (always with the
// id kNuevo), each article's record, its movements and its stock adjustment. An article's stock is its initial
// stock plus its movements; the sales the backend took are movements too ("Venta"). An adjustment whose "id" it
// took already is answered again, never made twice.
class CatalogoDePrueba {
public:
    static inline const QString kNuevo = QStringLiteral("art-nuevo");

    // The handlers capture this object, so it has to stay in place while the application can still
    // send requests. The tests build it between the construction of AppCompleta and iniciar(), so
    // that the routes exist before the application starts asking.
    explicit CatalogoDePrueba(AppCompleta& app) : m_app(app) {
        app.backend().on("GET", QStringLiteral("/articulos"), [this](const FakeRequest& r) { return listar(r); });
        app.backend().on("POST", QStringLiteral("/articulos"), [this](const FakeRequest& r) { return crear(r); });
    }

    // An article the backend already has, with its routes.
    void agregar(const QString& id, const QString& descripcion, qint64 precioVenta, qint64 stock) {
        // The article is held twice: in the backend's own catalogue and in this class's records,
        // which answer the list and the detail. The stock is written on the copy taken here, so it
        // is known only to these records.
        m_app.backend().agregarArticulo(id, descripcion, precioVenta);
        Json a = m_app.backend().articulos().back();
        a["stock_actual"] = stock;
        guardar(id, std::move(a));
    }

    // The adjustments received, oldest first.
    const Json& ajustes(const QString& id) { return m_ajustes[id]; }

private:
    void guardar(const QString& id, Json articulo) {
        // Must be read before the next line moves the article away. A missing, null or non-integer
        // stock counts as 0. This figure stays fixed afterwards, and later stock is worked out
        // from it by conStock().
        m_inicial[id] = articulo["stock_actual"].is_number_integer() ? articulo["stock_actual"].get<qint64>() : 0;
        m_articulos[id] = std::move(articulo);
        // Storing an id again empties its adjustments, so the new record starts from its own
        // initial stock.
        m_ajustes[id] = Json::array();
        rutas(id);
    }

    // Registers the article's three routes once per id. The handlers keep the id and look the
    // record up when a request arrives, so a record stored again under the same id is served
    // without registering anything more.
    void rutas(const QString& id) {
        if (m_conRutas.count(id)) return;
        m_conRutas[id] = true;
        const QString ruta = QStringLiteral("/articulos/") + id;
        m_app.backend().on("GET", ruta, [this, id](const FakeRequest&) { return registro(id); });
        m_app.backend().on("GET", ruta + QStringLiteral("/movimientos"), [this, id](const FakeRequest&) {
            return FakeResponse::json(200, Json{{"data", movimientos(id)}});
        });
        // The body is kept whole, id included, for the tests to inspect. unaVezPorId wraps the
        // handler so that a repeated id does not reach the push, which makes the size of the list
        // the number of adjustments really made.
        m_app.backend().on("POST", ruta + QStringLiteral("/ajustar-stock"),
                           testing_support::unaVezPorId([this, id](const FakeRequest& r) {
                               if (!m_articulos.count(id))
                                   return FakeResponse::json(404, Json{{"message", "No encontrado"}});
                               m_ajustes[id].push_back(r.json());
                               // The answer carries no stock figure. The new value appears when
                               // the article is read again, because conStock() then adds the
                               // stored adjustment.
                               return FakeResponse::json(200, Json{{"ok", true}});
                           }));
    }

    FakeResponse registro(const QString& id) {
        if (!m_articulos.count(id)) return FakeResponse::json(404, Json{{"message", "No encontrado"}});
        return FakeResponse::json(200, conStock(id));
    }

    // Stock is worked out on each read and never written back to the stored record, so reading
    // twice cannot count a movement twice. With an initial 8 and one adjustment of -3 it gives 5;
    // with an initial 10 and one unit sold it gives 9.
    Json conStock(const QString& id) {
        Json a = m_articulos[id];
        qint64 stock = m_inicial[id];
        for (const Json& m : movimientos(id)) stock += m["cantidad"].get<qint64>();
        a["stock_actual"] = stock;
        return a;
    }

    // Newest first: the adjustments, then the sales.
    Json movimientos(const QString& id) {
        Json r = Json::array();
        const Json& ajustes = m_ajustes[id];
        // The test comes before the decrement because the index is unsigned: two adjustments run
        // as 1 and then 0, and an empty list does not enter the loop. The id uses the position
        // plus one, so the oldest adjustment stays "aj-1" as newer ones arrive.
        for (std::size_t i = ajustes.size(); i-- > 0;)
            r.push_back(Json{{"id", "aj-" + std::to_string(i + 1)},
                             {"cantidad", ajustes[i]["cantidad"]},
                             {"motivo", "Ajuste manual"},
                             {"nota", ajustes[i]["nota"]},
                             {"usuario", {{"name", "Ana Gómez"}}},
                             {"created_at", "2025-03-14T15:00:00Z"}});
        // Sales are read from the backend itself, so one made at the counter changes the stock
        // here without any call to this class. Each item is matched by the article id inside it,
        // and its positive quantity is negated: one unit sold is a movement of -1.
        const Json& ventas = m_app.backend().ventas();
        for (std::size_t v = ventas.size(); v-- > 0;)
            for (const Json& item : ventas[v]["items"])
                if (textoDelCatalogo(item["articulo"], "id") == id)
                    r.push_back(Json{{"id", "venta-" + std::to_string(v + 1)},
                                     {"cantidad", -item["cantidad"].get<qint64>()},
                                     {"motivo", "Venta"},
                                     {"created_at", ventas[v]["created_at"]}});
        return r;
    }

    FakeResponse listar(const FakeRequest& r) {
        // Without a "search" parameter the text is empty, and every description contains the empty
        // text, so the whole catalogue is listed. Both sides are lowered, so "shampoo" matches
        // "Shampoo para gatos 250 ml". Only the description is searched, not the barcode.
        const QString busca = r.queryValue(QStringLiteral("search")).value_or(QString()).toLower();
        Json data = Json::array();
        for (const auto& [id, a] : m_articulos)
            if (textoDelCatalogo(a, "descripcion").toLower().contains(busca)) data.push_back(conStock(id));
        // Counted before the array is moved into the answer, since afterwards its size could no
        // longer be trusted for "total". Everything goes in one page, so current and last page are
        // both 1.
        const auto n = data.size();
        return FakeResponse::json(200,
                                  Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", n}});
    }

    // The stored article of the form's body; the sale prices come from the backend's catalogue, so it goes there too.
    FakeResponse crear(const FakeRequest& r) {
        // The body must carry an integer "precio_venta", which is read below without a check. The
        // other copied fields are optional.
        const Json cuerpo = r.json();
        Json a = Json::object();
        a["id"] = kNuevo.toStdString();
        // Only the fields present in the body are copied, so one the form left out is also absent
        // from the record instead of appearing as null.
        for (const char* clave : {"descripcion", "codigo_barras", "marca", "rubro", "precio_costo", "precio_venta",
                                  "precio_promocional", "stock_minimo", "alicuota_iva"})
            if (cuerpo.contains(clave)) a[clave] = cuerpo[clave];
        // The form sends "stock_inicial" but the record is read through "stock_actual", so the
        // value changes name here. Without it the article starts at 0.
        a["stock_actual"] = cuerpo.value("stock_inicial", Json(0));
        a["activo"] = true;
        // An empty barcode is passed on as no barcode at all, so the backend's catalogue does not
        // hold an article whose code is the empty text.
        const QString codigo = textoDelCatalogo(cuerpo, "codigo_barras");
        m_app.backend().agregarArticulo(kNuevo, textoDelCatalogo(cuerpo, "descripcion"),
                                        cuerpo["precio_venta"].get<qint64>(),
                                        codigo.isEmpty() ? std::nullopt : std::optional<QString>(codigo));
        // Passed as a copy because the same record is the answer's body. This also registers the
        // routes of the new article's detail. The id is fixed, so a second creation would replace
        // the first article.
        guardar(kNuevo, a);
        return FakeResponse::json(201, a);
    }

    AppCompleta& m_app;
    // The maps below share the article's id as their key. Presence in this one decides whether an
    // article exists: the detail and the adjustment answer 404 without it.
    std::map<QString, Json> m_articulos;
    // Stock before any movement, the starting point of the sum in conStock().
    std::map<QString, qint64> m_inicial;
    std::map<QString, Json> m_ajustes;
    // Ids whose routes are already registered, kept apart from the articles so that storing one
    // again does not register them twice.
    std::map<QString, bool> m_conRutas;
};

// A null widget is reported as a failure instead of being clicked. The assertion leaves only this
// function, so a caller that does not check for fatal failures carries on with its next step.
void clicEnCatalogo(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void entrarAlCatalogo(AppCompleta& app) { ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app)); }

// The menu is looked up on each call from the page on top at that moment, so the same step works
// from the home page, the list or the form.
void irALaSeccionDelCatalogo(AppCompleta& app, const QString& seccion) {
    auto* menu = app.tope()->findChild<AppSidebar*>();
    ASSERT_NE(menu, nullptr);
    clicEnCatalogo(menu->fila(seccion));
}

// Taps the row of the catalogue list that shows `descripcion`.
void tocarFilaDelCatalogo(ArticulosListScreen* lista, const QString& descripcion) {
    for (int i = 0; i < lista->modelo()->rowCount(); ++i) {
        if (lista->modelo()->articulos()[i].descripcion != descripcion) continue;
        QListView* vista = lista->vista();
        // A row outside the visible area has a rectangle outside the viewport, and a click there
        // would miss it, so the list is scrolled before the rectangle is asked for. The click goes
        // to the viewport because the rows are painted by the view and are not widgets.
        vista->scrollTo(lista->modelo()->index(i));
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(lista->modelo()->index(i)).center());
        return;
    }
    // Reached only when no description matches exactly. The failure is not fatal: the function
    // just ends, and the caller then fails while waiting for the detail page.
    ADD_FAILURE() << "La lista no muestra " << descripcion.toStdString();
}

// findChildren() also returns hidden items, so only the visible ones count as what the person
// sees. The titles are built by the item's own titulo(), which gives texts such as "-3 · Ajuste
// manual".
QStringList titulosDeMovimientosDelDetalle(QWidget* pagina) {
    QStringList r;
    for (const MovimientoStockItem* m : pagina->findChildren<MovimientoStockItem*>())
        if (m->isVisible()) r << MovimientoStockItem::titulo(m->movimiento());
    return r;
}

TEST(CatalogoCompleto, UnArticuloCreadoEnElCatalogoSeEncuentraYSeVendeEnElPuntoDeVenta) {
    // Not started yet, so the catalogue's routes can be registered before the first request goes
    // out.
    AppCompleta app({.iniciar = false});
    CatalogoDePrueba catalogo(app);
    app.iniciar();
    entrarAlCatalogo(app);

    irALaSeccionDelCatalogo(app, QStringLiteral("Artículos"));
    auto* lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    clicEnCatalogo(lista->botonAgregar());
    ASSERT_NE(app.esperarPagina<ArticuloFormScreen>(), nullptr);
    app.escribir(QStringLiteral("descripcion"), QStringLiteral("Shampoo para gatos 250 ml"));
    app.escribir(QStringLiteral("codigoBarras"), QStringLiteral("7790009990001"));
    app.escribir(QStringLiteral("precioCosto"), QStringLiteral("800"));
    // Typed in the local way, with a dot for thousands and a comma for decimals. The check on the
    // request below expects 123450, which is 1234.50 in cents.
    app.escribir(QStringLiteral("precioVenta"), QStringLiteral("1.234,50"));
    app.escribir(QStringLiteral("stockInicial"), QStringLiteral("10"));
    app.tocar(QStringLiteral("guardar"));

    // The form closes and the catalogue lists the new article.
    lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    // The backend began with no articles, so a single row can only be the one just created. The
    // list fills after the page appears, hence the wait before reading row 0.
    ASSERT_TRUE(app.esperar([&] { return lista->modelo()->rowCount() == 1; }));
    EXPECT_EQ(lista->modelo()->articulos()[0].descripcion, QStringLiteral("Shampoo para gatos 250 ml"));
    const auto creados = app.servidor().requestsTo("POST", QStringLiteral("/articulos"));
    // Fatal, because the next lines index the first request. It also shows that saving sent the
    // article once.
    ASSERT_EQ(creados.size(), 1);
    EXPECT_EQ(creados[0].json()["precio_venta"], 123450);
    EXPECT_EQ(creados[0].json()["stock_inicial"], 10);

    // At the counter it is found by typing part of its description, and sold.
    irALaSeccionDelCatalogo(app, QStringLiteral("Nueva Venta"));
    ASSERT_NE(app.esperarPagina<PosScreen>(), nullptr);
    app.escribir(QStringLiteral("buscarArticulo"), QStringLiteral("shampoo"));
    app.enter(QStringLiteral("buscarArticulo"));
    // Picked: the search box empties and the cart shows the line.
    ASSERT_TRUE(app.esperar([&] { return app.campo(QStringLiteral("buscarArticulo"))->text().isEmpty(); }));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Shampoo para gatos 250 ml")); }));
    app.tocar(QStringLiteral("cobrar"));
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("pagado")) != nullptr; }));
    // More than the total of 1234.50, so the payment covers the sale.
    app.escribir(QStringLiteral("pagado"), QStringLiteral("2000"));
    app.tocar(QStringLiteral("confirmar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("¡Venta registrada!")); }, 8000));

    // These are the sales as the application sent them. The total checked at the end comes from
    // the backend's own record instead: one unit at 123450.
    const auto ventas = app.backend().operacionesA(QStringLiteral("/ventas"));
    ASSERT_EQ(ventas.size(), 1);
    ASSERT_EQ(ventas[0].cuerpo["items"].size(), 1u);
    EXPECT_EQ(ventas[0].cuerpo["items"][0]["articulo_id"], CatalogoDePrueba::kNuevo.toStdString());
    EXPECT_EQ(ventas[0].cuerpo["items"][0]["cantidad"], 1);
    EXPECT_EQ(app.backend().ventas()[0]["total"], 123450);
}

// Signed in, the catalogue's "Alimento balanceado 3 kg" (the only article) opened, its empty history shown.
void abrirElAlimento(AppCompleta& app, ArticulosListScreen*& lista, ArticuloDetailScreen*& detalle) {
    app.iniciar();
    entrarAlCatalogo(app);
    irALaSeccionDelCatalogo(app, QStringLiteral("Artículos"));
    lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->modelo()->rowCount() == 1; }));
    tocarFilaDelCatalogo(lista, QStringLiteral("Alimento balanceado 3 kg"));
    detalle = app.esperarPagina<ArticuloDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    // Waiting for the empty history means the first read of the movements has ended before a test
    // adjusts stock or makes that route fail.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Todavía no hay movimientos.")); }));
}

// "Ajustar stock": an exit of 3 for `motivo`, confirmed.
void sacarTres(AppCompleta& app, const QString& motivo) {
    app.tocar(QStringLiteral("ajustarStock"));
    // The quantity field appears only once the dialog is open, so typing has to wait for it.
    ASSERT_TRUE(app.esperar([&] { return app.buscar(QStringLiteral("cantidad")) != nullptr; }));
    app.tocar(QStringLiteral("Salida"));
    // The quantity is typed without a sign. Choosing "Salida" is what makes it -3 in the request.
    app.escribir(QStringLiteral("cantidad"), QStringLiteral("3"));
    app.escribir(QStringLiteral("motivo"), motivo);
    app.tocar(QStringLiteral("confirmar"));
}

TEST(CatalogoCompleto, AjustarElStockEnElDetalleMuestraElMovimiento) {
    AppCompleta app({.iniciar = false});
    CatalogoDePrueba catalogo(app);
    catalogo.agregar(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000, 8);
    ArticulosListScreen* lista = nullptr;
    ArticuloDetailScreen* detalle = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirElAlimento(app, lista, detalle));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Stock actual: 8")); }));

    // The spaces around the reason are deliberate: the body checked below must carry "Bolsa rota"
    // without them.
    ASSERT_NO_FATAL_FAILURE(sacarTres(app, QStringLiteral("  Bolsa rota ")));

    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Stock ajustado"); }));
    ASSERT_EQ(catalogo.ajustes(QStringLiteral("art-1")).size(), 1u);
    // The id is checked on its own and then left out, so the rest of the body can be compared as
    // exact text. That comparison also fails on an extra field or a different key order.
    EXPECT_TRUE(testing_support::conIdPrimero(catalogo.ajustes(QStringLiteral("art-1"))[0]));
    EXPECT_EQ(testing_support::sinId(catalogo.ajustes(QStringLiteral("art-1"))[0]),
              (Json{{"cantidad", -3}, {"nota", "Bolsa rota"}}).dump());
    // The page shows the new stock and the movement at the top of the history.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Stock actual: 5")); }));
    // The whole list is compared, so a duplicated movement would fail as well. The titles printed
    // on failure show what the page had.
    EXPECT_TRUE(app.esperar([&] {
        return titulosDeMovimientosDelDetalle(detalle) == QStringList{QStringLiteral("-3 · Ajuste manual")};
    })) << titulosDeMovimientosDelDetalle(detalle).join(u'|').toStdString();

    // Back on the catalogue, the list shows the new stock too.
    clicEnCatalogo(app.tope()->findChild<QAbstractButton*>(QStringLiteral("volver")));
    lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    // 8 minus 3. The page is the list opened earlier or a new one, and its rows may still be
    // loading, so count and stock are awaited together.
    EXPECT_TRUE(app.esperar(
        [&] { return lista->modelo()->rowCount() == 1 && lista->modelo()->articulos()[0].stockActual == 5; }));
}

// The backend takes the adjustment and its answer is lost, and the movements cannot be read again either: the page
// keeps the adjustment's id, so the person's same adjustment again is the retry, taken once.
TEST(CatalogoCompleto, UnAjusteSinRespuestaReintentadoSinVerLosMovimientosCuentaUnaVez) {
    AppCompleta app({.iniciar = false});
    CatalogoDePrueba catalogo(app);
    catalogo.agregar(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000, 8);
    ArticulosListScreen* lista = nullptr;
    ArticuloDetailScreen* detalle = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirElAlimento(app, lista, detalle));

    const QString ajuste = QStringLiteral("/articulos/art-1/ajustar-stock");
    // The movements do not read from the lost adjustment until the next one is sent.
    auto ilegibles = std::make_shared<bool>(true);
    // Added after the detail has opened, so the first read of the movements had already worked.
    // From here on that route loses its connection while the flag is true.
    app.servidor().onMatch(
        [ilegibles](const FakeRequest& r) {
            return *ilegibles && r.path == QStringLiteral("/articulos/art-1/movimientos");
        },
        [](const FakeRequest&) { return FakeResponse::drop(); });
    // Only the answer is lost. The backend still stores the adjustment, which is why one is
    // expected below although the page could not confirm it.
    app.backend().perderRespuestaDe(ajuste);
    ASSERT_NO_FATAL_FAILURE(sacarTres(app, QStringLiteral("Bolsa rota")));
    ASSERT_TRUE(app.esperar([&] {
        return app.snack() ==
               QStringLiteral(
                   "No sabemos si el ajuste quedó registrado: revisá los movimientos antes de intentar de nuevo.");
    }));
    // The failed read must have ended before the retry. Otherwise it could still be pending when
    // the flag changes, and the page might see the movement before the person tries again.
    ASSERT_TRUE(
        app.esperar([&] { return detalle->findChild<QWidget*>(QStringLiteral("errorMovimientos")) != nullptr; }));
    ASSERT_EQ(catalogo.ajustes(QStringLiteral("art-1")).size(), 1u);

    // This rule answers nothing, since its condition always returns false; it is there for its
    // side effect. It is added after the first adjustment arrived, so the next POST is the one
    // that makes the movements readable, in time for the page's read after the retry.
    app.servidor().onMatch(
        [ilegibles, ajuste](const FakeRequest& r) {
            if (r.method == "POST" && r.path == ajuste) *ilegibles = false;
            return false;
        },
        [](const FakeRequest&) { return FakeResponse::drop(); });
    // Same quantity and same reason as before, which is what makes it a retry of the pending
    // adjustment.
    ASSERT_NO_FATAL_FAILURE(sacarTres(app, QStringLiteral("Bolsa rota")));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Stock ajustado"); }));
    EXPECT_EQ(catalogo.ajustes(QStringLiteral("art-1")).size(), 1u);
    // 8 minus 3 once. Had the retry been taken as a new adjustment, the page would show 2.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Stock actual: 5")); }));
    EXPECT_TRUE(app.esperar(
        [&] { return titulosDeMovimientosDelDetalle(detalle) == QStringList{QStringLiteral("-3 · Ajuste manual")}; }));
    // Two requests did reach the server, so the single adjustment comes from the repeated id and
    // not from a retry that was never sent.
    const auto enviados = app.servidor().requestsTo("POST", ajuste);
    ASSERT_EQ(enviados.size(), 2);
    EXPECT_EQ(enviados[1].json()["id"], enviados[0].json()["id"]);
}

// The home shortcut opens the catalogue; the stock notice opens the low-stock report, and its row the article.
TEST(CatalogoCompleto, ElAccesoDelInicioYElAvisoDeStockLlevanAlCatalogoYAlArticulo) {
    AppCompleta app({.iniciar = false});
    CatalogoDePrueba catalogo(app);
    catalogo.agregar(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000, 2);
    app.backend().notificaciones().push_back(Json{{"tipo", "stock"},
                                                  {"nivel", "aviso"},
                                                  {"titulo", "Stock bajo"},
                                                  {"detalle", "Quedan 2 de Alimento"},
                                                  {"cantidad", 1}});
    // The report has its own route and fixed figures: 2 in stock against a minimum of 5 leaves 3
    // missing. Its id must match the article added above, because tapping the row opens that
    // detail.
    app.backend().on("GET", QStringLiteral("/articulos/stock-bajo"), [](const FakeRequest&) {
        return FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "art-1"},
                                                                       {"descripcion", "Alimento balanceado 3 kg"},
                                                                       {"stock_actual", 2},
                                                                       {"stock_minimo", 5},
                                                                       {"faltan", 3}}})},
                                            {"sin_stock", 0}});
    });
    app.iniciar();
    entrarAlCatalogo(app);

    // Stays null when no shortcut has this label, and the click helper then reports the failure.
    AccesoSeccion* acceso = nullptr;
    for (auto* a : app.tope()->findChildren<AccesoSeccion*>())
        if (a->etiqueta() == QStringLiteral("Artículos")) acceso = a;
    clicEnCatalogo(acceso);
    ASSERT_NE(app.esperarPagina<ArticulosListScreen>(), nullptr);
    clicEnCatalogo(app.tope()->findChild<AppScaffold*>()->botonVolver());
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    clicEnCatalogo(app.tope()->findChild<NotificacionesBoton*>());
    auto* avisos = app.esperarPagina<NotificacionesScreen>();
    ASSERT_NE(avisos, nullptr);
    // The notices load after the page opens, so the first card is taken only once there is one.
    ASSERT_TRUE(app.esperar([&] { return !avisos->tarjetas().isEmpty(); }));
    clicEnCatalogo(avisos->tarjetas().first());
    auto* informe = app.esperarPagina<StockFaltanteScreen>();
    ASSERT_NE(informe, nullptr);
    ASSERT_TRUE(app.esperar([&] { return informe->filas().size() == 1; }));
    clicEnCatalogo(informe->filas().first());
    auto* detalle = app.esperarPagina<ArticuloDetailScreen>();
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->articuloId(), QStringLiteral("art-1"));
    // No movements exist here, so the detail shows the initial stock unchanged.
    EXPECT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Stock actual: 2")); }));
}

TEST(CatalogoCompleto, SinBackendListaLosArticulosDelEquipo) {
    AppCompleta app;
    app.backend().agregarArticulo(QStringLiteral("art-1"), QStringLiteral("Alimento balanceado 3 kg"), 1250000,
                                  QStringLiteral("7790001000017"));
    app.backend().agregarArticulo(QStringLiteral("art-2"), QStringLiteral("Pipeta antipulgas"), 450000,
                                  QStringLiteral("7790001000024"));
    app.iniciar();
    // Signing in after the first cycle matters: the articles must already be on the device when
    // the backend becomes unreachable below.
    ASSERT_NO_FATAL_FAILURE(ingresarTrasElPrimerCiclo(app));

    app.backend().setAlcanzable(false);
    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Artículos")), Qt::LeftButton);
    auto* lista = app.esperarPagina<ArticulosListScreen>();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(app.esperar([&] { return lista->modelo()->rowCount() == 2; }));
    QStringList descripciones;
    for (const ArticuloModel& a : lista->modelo()->articulos()) descripciones << a.descripcion;
    // Sorted because the test is about which articles are listed, not the order in which the page
    // shows them.
    descripciones.sort();
    EXPECT_EQ(descripciones, (QStringList{"Alimento balanceado 3 kg", "Pipeta antipulgas"}));
}

}  // namespace
