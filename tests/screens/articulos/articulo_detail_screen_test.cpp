// The article detail over the fake backend: what it says of an article and its history, who may adjust the
// stock, the adjustment dialog, the adjustment itself and the article's picture.
#include "screens/articulos/articulo_detail_screen.h"
#include "support/id_enviado.h"
#include "support/imagen_de_prueba.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/imagen_de_articulo.h"
#include "screens/articulos/movimiento_stock_item.h"
#include "screens/login/login_screen.h"
#include "screens/ventas/detalle_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace detalle_test {
namespace {

// The three routes below spell this id out by hand, and articulo() repeats it under "id". Change
// it in all five places together, or the page asks for a route with no answer set.
const QString kId = QStringLiteral("a-1");
const QString kRuta = QStringLiteral("/articulos/a-1");
const QString kMovimientos = QStringLiteral("/articulos/a-1/movimientos");
const QString kAjuste = QStringLiteral("/articulos/a-1/ajustar-stock");

// Article "a-1" as the backend answers it; `extra` keys are set over it.
Json articulo(Json extra = Json::object()) {
    // Prices are whole cents: the tests expect 1450050 to read $14500.50 and 1000000 to read
    // $10000.00. The brand, category, barcode, picture and promotional price are left out, so a
    // test that needs one passes it in `extra`.
    Json a{{"id", "a-1"},
           {"descripcion", "Alimento balanceado 15 kg"},
           {"precio_costo", 1000000},
           {"precio_venta", 1450050},
           {"stock_actual", 12},
           {"promocion_vigente", false}};
    // A key already in the base article is replaced and a new one is added. A null counts as a
    // value too: {"stock_actual", nullptr} overwrites the 12, which is how an article without
    // stock is made.
    for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
    return a;
}

// `cantidad` carries the direction in its sign: 5 is stock coming in, -3 stock going out. Every
// movement gets the same UTC time, so a test that checks the time shown has to convert it to the
// local zone first.
Json movimiento(const char* id, qint64 cantidad, const char* motivo, Json extra = Json::object()) {
    Json m{{"id", id}, {"cantidad", cantidad}, {"motivo", motivo}, {"created_at", "2025-03-04T23:30:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// A real picture that can be decoded, unlike the plain text body that the picture test serves as
// its bad answer.
QByteArray png() { return testing_support::pngLiso(QSize(8, 8), Qt::red, QImage::Format_ARGB32); }

// The user that mostrar() and abrirCargado() start with unless told otherwise. Its permission
// makes the adjust button visible, and the dialog tests have to click that button.
UserModel conArticulos() { return cajero({"modificar_articulos"}); }

// Shared steps for the page tests. mostrar() sets the answers for the article and its movements,
// then abrirCargado() starts the session, opens the page and waits until both reads have ended.
// pedirAjuste() goes on from there and leaves a filled dialog for the test to confirm or close. A
// test that needs a failed first read sets its own routes and calls abrirCargado() directly.
class ArticuloDetalle : public DetalleTest {
protected:
    ArticuloDetailScreen* mostrar(const Json& a = articulo(), const Json& movimientos = Json::array(),
                                  std::optional<UserModel> u = conArticulos()) {
        // Both answers are set before the page opens because it reads them on opening. A later
        // backend.on() for the same method and route takes the place of the earlier one, and the
        // reload tests rely on that.
        backend.on("GET", kRuta, FakeResponse::json(200, a));
        backend.on("GET", kMovimientos, FakeResponse::json(200, Json{{"data", movimientos}}));
        return abrirCargado(std::move(u));
    }
    ArticuloDetailScreen* abrirCargado(std::optional<UserModel> u = conArticulos()) {
        iniciar(std::move(u));
        // Requests made while the session started are dropped, so the counts in the tests begin
        // with the page's own reads: 1 after opening, 2 after a reload.
        backend.clearRequests();
        auto* d = abrir(new ArticuloDetailScreen(kId));
        // Waiting for "no longer loading" rather than for the data lets a test with a failed
        // article use this helper too. EXPECT is used because gtest's ASSERT macros return without
        // a value and so do not compile in a function that returns one.
        EXPECT_TRUE(esperarHasta([&] { return d->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        // The movements are a second request with a loading mark of their own, so the article
        // being on screen does not mean that they have arrived.
        EXPECT_TRUE(esperarHasta([&] { return hijo(d, "cargandoMovimientos") == nullptr; }));
        procesarEventos(10);
        return d;
    }
    // The cast gives null when the dialog on top is of another type, so comparing this with an
    // earlier pointer tells whether that same adjustment dialog is still the one on top.
    AjustarStockDialog* dialogo() const { return qobject_cast<AjustarStockDialog*>(dialogos()->superior()); }
    // The dialog opened from the page and filled; not confirmed.
    AjustarStockDialog* pedirAjuste(ArticuloDetailScreen* d, bool salida, const QString& cantidad,
                                    const QString& motivo) {
        tocar(d->botonAjustar());
        auto* dlg = dialogo();
        EXPECT_NE(dlg, nullptr);
        // The failure is already recorded above; returning null here keeps the helper from using a
        // dialog that did not open.
        if (!dlg) return nullptr;
        // The dialog opens set to incoming stock, so only an outgoing adjustment needs a click.
        if (salida) tocar(dlg->botonSalida());
        // The quantity goes in key by key, as a person would type it, so the cases with letters, a
        // minus sign or a decimal point go through the field's own key handling.
        QTest::keyClicks(dlg->campoCantidad()->lineEdit(), cantidad);
        dlg->campoMotivo()->lineEdit()->insert(motivo);  // keyClicks types ASCII only
        return dlg;
    }
    static QStringList titulos(const ArticuloDetailScreen* d) {
        QStringList r;
        // findChildren searches the whole page and keeps the order of the children, so the tests
        // can compare the order of the rows as well as their texts.
        for (const MovimientoStockItem* f : d->findChildren<MovimientoStockItem*>()) r << texto(f, "titulo");
        return r;
    }
};

TEST_F(ArticuloDetalle, muestraElArticuloYSuHistorial) {
    auto* d = mostrar(
        articulo({{"marca", "Nutrican"}, {"rubro", "Alimentos"}, {"codigo_barras", "7790001234567"}}),
        Json::array({movimiento("m-1", 5, "Compra", {{"usuario", Json{{"name", "Ana"}}}, {"nota", "Factura 12"}}),
                     movimiento("m-2", -3, "Rotura")}));
    EXPECT_EQ(d->barra()->titulo(), QStringLiteral("Detalle del artículo"));
    EXPECT_EQ(texto(d, "descripcion"), QStringLiteral("Alimento balanceado 15 kg"));
    EXPECT_EQ(texto(d, "stock"), QStringLiteral("Stock actual: 12"));
    EXPECT_EQ(texto(d, "precioCosto"), QStringLiteral("Precio de costo: $10000.00"));
    EXPECT_EQ(texto(d, "precioVenta"), QStringLiteral("Precio de venta: $14500.50"));
    // With no promotion in force and no promotional price the line is not created at all, so the
    // check is for a missing child and not for an empty text.
    EXPECT_EQ(hijo(d, "promocion"), nullptr);
    EXPECT_EQ(texto(d, "marca"), QStringLiteral("Marca: Nutrican"));
    EXPECT_EQ(texto(d, "rubro"), QStringLiteral("Rubro: Alimentos"));
    EXPECT_EQ(texto(d, "codigoBarras"), QStringLiteral("Código de barras: 7790001234567"));
    EXPECT_EQ(hijo(d, "imagen"), nullptr);
    EXPECT_EQ(texto(d, "tituloHistorial"), QStringLiteral("Historial de movimientos"));
    // The rows keep the order of the backend's answer. A positive quantity gets an explicit plus,
    // while a negative one already has its sign.
    EXPECT_EQ(titulos(d), QStringList({"+5 · Compra", "-3 · Rotura"}));
    // The time of the movement in the machine's zone, then who made it and the note.
    const QString cuando =
        QDateTime(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC).toLocalTime().toString("dd/MM/yyyy HH:mm");
    const auto filas = d->findChildren<MovimientoStockItem*>();
    // ASSERT, because the lines below index both rows and would read past the end of a shorter
    // list.
    ASSERT_EQ(filas.size(), 2);
    // The parts are joined with " · " and a missing one takes its separator with it: the first row
    // has time, user and note, the second has the time alone.
    EXPECT_EQ(texto(filas[0], "subtitulo"), cuando + QStringLiteral(" · Ana · Factura 12"));
    EXPECT_EQ(texto(filas[1], "subtitulo"), cuando);
}

// The promotion line has three outcomes. In force, it shows the promotional price, or the sale
// price when there is none (1450050 gives $14500.50). Not in force but with a promotional price,
// it is announced as scheduled, with whichever dates are known. With neither, there is no line.
TEST_F(ArticuloDetalle, loQueFaltaYLaPromocion) {
    struct Caso {
        const char* nombre;
        Json extra;
        QString stock;
        const char* promocion;  // null: no promotion line
        bool enVerde;
    };
    const Caso casos[] = {
        {"sin stock, sin promoción", Json{{"stock_actual", nullptr}}, "Stock actual: -", nullptr, false},
        {"promoción vigente", Json{{"promocion_vigente", true}, {"precio_promocional", 1200000}}, "Stock actual: 12",
         "Precio promocional vigente: $12000.00", true},
        {"vigente sin precio promocional", Json{{"promocion_vigente", true}}, "Stock actual: 12",
         "Precio promocional vigente: $14500.50", true},
        {"programada con sus dos fechas",
         Json{{"precio_promocional", 1200000},
              {"promocion_desde", "2025-04-01T00:00:00"},
              {"promocion_hasta", "2025-04-30T00:00:00"}},
         "Stock actual: 12", "Promoción programada: $12000.00 desde 01/04/2025 hasta 30/04/2025", false},
        {"programada solo hasta", Json{{"precio_promocional", 1200000}, {"promocion_hasta", "2025-04-30T00:00:00"}},
         "Stock actual: 12", "Promoción programada: $12000.00 hasta 30/04/2025", false},
        {"programada sin fechas", Json{{"precio_promocional", 1200000}}, "Stock actual: 12",
         "Promoción programada: $12000.00", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts with no routes, so an answer left by the previous one cannot serve this
        // page.
        backend.clearRoutes();
        auto* d = mostrar(articulo(caso.extra));
        EXPECT_EQ(texto(d, "stock"), caso.stock);
        EXPECT_EQ(hijo(d, "marca"), nullptr);
        EXPECT_EQ(hijo(d, "codigoBarras"), nullptr);
        auto* promocion = hijo<QLabel>(d, "promocion");
        // Presence is compared first, and a mismatch ends the test. After that a null label means
        // that none was expected, so the `continue` below skips only cases that have already
        // passed.
        ASSERT_EQ(promocion != nullptr, caso.promocion != nullptr);
        if (!promocion) continue;
        EXPECT_EQ(promocion->text(), QString::fromUtf8(caso.promocion));
        // The colour is checked through the role name kept in a property, so a change of palette
        // does not break the test. Bold goes with the success role: a promotion in force has both
        // and a scheduled one has neither.
        EXPECT_EQ(promocion->property(AppTheme::kPropiedadRol).toString(),
                  AppTheme::nombreDeRol(caso.enVerde ? AppTheme::Rol::textoDeExito : AppTheme::Rol::textoSecundario));
        EXPECT_EQ(promocion->font().bold(), caso.enVerde);
    }
}

// Only a quantity above zero gets the downward arrow and its colour. Zero shares the arrow and
// colour of outgoing stock but is written without a sign, as "0 · Ajuste".
TEST_F(ArticuloDetalle, laFlechaYElSignoDeCadaMovimiento) {
    struct Caso {
        qint64 cantidad;
        const char* titulo;
        const char* icono;
        // Alpha comes first, as 0xAARRGGBB. The leading FF makes the colour opaque and is part of
        // the comparison, since fromRgba() keeps the alpha.
        QRgb color;
    };
    const Caso casos[] = {
        {5, "+5 · Ajuste", "arrow_downward", 0xFF1E9E6F},
        {-3, "-3 · Ajuste", "arrow_upward", 0xFFE0505F},
        {0, "0 · Ajuste", "arrow_upward", 0xFFE0505F},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cantidad);
        // The row is built straight from a movement, without page or backend, and lives on the
        // stack for one pass of the loop.
        MovimientoStockItem fila(MovimientoStockModel::fromJson(movimiento("m", caso.cantidad, "Ajuste")));
        EXPECT_EQ(texto(&fila, "titulo"), QString::fromUtf8(caso.titulo));
        auto* icono = hijo<QLabel>(&fila, "icono");
        ASSERT_NE(icono, nullptr);
        EXPECT_EQ(icono->property("icono").toString(), QString::fromLatin1(caso.icono));
        EXPECT_EQ(icono->property("color").value<QColor>(), QColor::fromRgba(caso.color));
    }
}

// Without the permission the page can still be read and just the two actions go. They are hidden
// rather than absent, so the test asks isVisible() and can call both accessors for any user.
TEST_F(ArticuloDetalle, sinPermisoNoHayEdicionNiAjuste) {
    struct Caso {
        const char* nombre;
        std::optional<UserModel> usuario;
        bool acciones;
    };
    const Caso casos[] = {
        {"empleado sin permiso", cajero({"consultar_ventas"}), false},
        {"empleado con permiso", conArticulos(), true},
        {"administrador", duena(), true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto* d = mostrar(articulo(), Json::array(), caso.usuario);
        EXPECT_EQ(d->accionEditar()->isVisible(), caso.acciones);
        EXPECT_EQ(d->botonAjustar()->isVisible(), caso.acciones);
        EXPECT_EQ(texto(d, "stock"), QStringLiteral("Stock actual: 12"));
    }
}

// The pencil opens the article form of this area over the detail, filled with the loaded article; its save
// brings the page back with the article read again.
TEST_F(ArticuloDetalle, elLapizAbreElFormularioConElArticuloYGuardarRecargaElDetalle) {
    auto* d = mostrar();
    tocar(d->accionEditar());
    procesarEventos();
    auto* form = tope<ArticuloFormScreen>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->articulo().has_value());
    EXPECT_EQ(form->articulo()->id, kId);

    const Json editado = articulo({{"descripcion", "Alimento balanceado 20 kg"}});
    // The read answer changes inside the save handler, so a GET returns the new description only
    // once the PUT has arrived.
    backend.on("PUT", kRuta, [&](const FakeRequest&) {
        backend.on("GET", kRuta, FakeResponse::json(200, editado));
        return FakeResponse::json(200, editado);
    });
    form->descripcion()->setText(QStringLiteral("Alimento balanceado 20 kg"));
    form->guardar();
    // The pointer is compared, not just the type: the same page has to be back on top, not a
    // second detail opened over it.
    ASSERT_TRUE(esperarHasta([&] { return tope<ArticuloDetailScreen>() == d; }));
    EXPECT_TRUE(esperarHasta([&] { return texto(d, "descripcion") == QStringLiteral("Alimento balanceado 20 kg"); }))
        << texto(d, "descripcion").toStdString();
    // One read on opening and one after the save. A third would mean that the form had fetched the
    // article again instead of taking the loaded one.
    EXPECT_EQ(backend.requestsTo("GET", kRuta).size(), 2);
}

TEST_F(ArticuloDetalle, elHistorialFallaOVacioSinTocarElArticulo) {
    backend.on("GET", kRuta, FakeResponse::json(200, articulo()));
    backend.on("GET", kMovimientos, FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    // mostrar() would put a good answer over the failing one, so the page is opened directly.
    auto* d = abrirCargado();
    EXPECT_EQ(d->panel()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_EQ(texto(d, "stock"), QStringLiteral("Stock actual: 12"));
    auto* error = hijo<EstadoVacio>(d, "errorMovimientos");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->titulo()->text().startsWith(QStringLiteral("Error al cargar movimientos: ")));

    backend.on("GET", kMovimientos, FakeResponse::json(200, Json{{"data", Json::array()}}));
    // Invalidating the provider makes the open page read the movements again, without reopening
    // it. The error has to give way to the empty message, not stay beside it.
    c->container().invalidate(articuloMovimientosProvider(kId));
    ASSERT_TRUE(esperarHasta([&] { return hijo(d, "sinMovimientos") != nullptr; }));
    EXPECT_EQ(hijo<EstadoVacio>(d, "sinMovimientos")->titulo()->text(), QStringLiteral("Todavía no hay movimientos."));
    EXPECT_EQ(hijo(d, "errorMovimientos"), nullptr);
}

TEST_F(ArticuloDetalle, unaCargaFallidaMuestraElError) {
    backend.on("GET", kRuta, FakeResponse::json(404, Json{{"message", "No existe"}}));
    backend.on("GET", kMovimientos, FakeResponse::json(200, Json{{"data", Json::array()}}));
    auto* d = abrirCargado();
    EXPECT_EQ(d->panel()->pagina(), AsyncPane::Pagina::error);
    // Only the prefix is checked, so the rest of the message can change without breaking the test.
    EXPECT_TRUE(d->panel()->textoDeError().startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(d->articulo().has_value());
}

TEST_F(ArticuloDetalle, elDialogoDeAjuste) {
    struct Caso {
        const char* nombre;
        bool salida;
        const char* cantidad;
        const char* motivo;
        std::optional<Json> cuerpo;  // none: the dialog stays open and nothing is sent
    };
    // The direction chosen gives the sign: "3" typed as outgoing is sent as -3, while a typed "-2"
    // is refused. Blanks around the quantity and the reason are trimmed, and the reason travels
    // under "nota". Zero, letters, decimals and a reason made of blanks keep the dialog open.
    const Caso casos[] = {
        {"entrada", false, "5", "Compra", Json{{"cantidad", 5}, {"nota", "Compra"}}},
        {"salida, motivo con blancos", true, " 3 ", "  Rotura en góndola ",
         Json{{"cantidad", -3}, {"nota", "Rotura en góndola"}}},
        {"cero", false, "0", "Recuento", std::nullopt},
        {"negativa", false, "-2", "Recuento", std::nullopt},
        {"letras", false, "abc", "Recuento", std::nullopt},
        {"decimal", false, "1.5", "Recuento", std::nullopt},
        {"motivo en blanco", true, "3", "   ", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = mostrar();
        backend.on("POST", kAjuste, FakeResponse::empty(204));
        auto* dlg = pedirAjuste(d, caso.salida, QString::fromUtf8(caso.cantidad), QString::fromUtf8(caso.motivo));
        ASSERT_NE(dlg, nullptr);
        // Exactly one direction is checked: incoming when `salida` is false, not incoming when it
        // is true.
        EXPECT_TRUE(dlg->botonEntrada()->isChecked() != caso.salida);
        tocar(dlg->botonConfirmar());
        if (!caso.cuerpo) {
            // There is no event to wait for when nothing should happen, so the loop gets some
            // turns in which a request sent by mistake would show up.
            procesarEventos(10);
            EXPECT_EQ(dialogo(), dlg);
            EXPECT_TRUE(backend.requestsTo("POST", kAjuste).isEmpty());
            continue;
        }
        // The count is per case: opening the page through mostrar() clears the requests of the
        // previous one.
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", kAjuste).size() == 1; }));
        EXPECT_EQ(dialogos()->abiertos(), 0);
        const FakeRequest pedido = backend.requestsTo("POST", kAjuste).first();
        // The person's action first, then the adjustment; no device id.
        EXPECT_TRUE(testing_support::conIdPrimero(pedido.json()));
        // The id is different data on each run, so it is taken out before comparing. The rest is
        // compared as serialized text, so an extra key in the body fails as well.
        EXPECT_EQ(testing_support::sinId(pedido.json()), caso.cuerpo->dump());
    }
}

TEST_F(ArticuloDetalle, cancelarNoEnviaNada) {
    auto* d = mostrar();
    auto* dlg = pedirAjuste(d, false, QStringLiteral("5"), QStringLiteral("Compra"));
    ASSERT_NE(dlg, nullptr);
    dlg->cerrar();
    // The turns give a request sent on closing the time to reach the backend before the check that
    // there is none.
    procesarEventos(10);
    EXPECT_TRUE(backend.requestsTo("POST", kAjuste).isEmpty());
}

TEST_F(ArticuloDetalle, ajustarRecargaElArticuloElHistorialYLaLista) {
    auto* d = mostrar(articulo(), Json::array({movimiento("m-1", 5, "Compra")}));
    backend.on("GET", "/articulos",
               FakeResponse::json(200, Json{{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}}));
    (void)c->container().read(articulosListProvider);
    // The list is read once beforehand so that there is a loaded copy to go stale. Without it, the
    // read at the end would send a request even if the adjustment had not marked the list.
    ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/articulos").size() == 1; }));
    // The new answers are put in place when the adjustment arrives: 12 less 3 gives 9, and the new
    // movement comes first. The page can show them only by reading again afterwards.
    backend.on("POST", kAjuste, [&](const FakeRequest&) {
        backend.on("GET", kRuta, FakeResponse::json(200, articulo({{"stock_actual", 9}})));
        backend.on(
            "GET", kMovimientos,
            FakeResponse::json(
                200, Json{{"data", Json::array({movimiento("m-2", -3, "Rotura"), movimiento("m-1", 5, "Compra")})}}));
        return FakeResponse::empty(204);
    });
    tocar(pedirAjuste(d, true, QStringLiteral("3"), QStringLiteral("Rotura"))->botonConfirmar());

    ASSERT_TRUE(esperarHasta([&] { return texto(d, "stock") == QStringLiteral("Stock actual: 9"); }));
    ASSERT_TRUE(esperarHasta([&] { return titulos(d).size() == 2; }));
    EXPECT_EQ(titulos(d), QStringList({"-3 · Rotura", "+5 · Compra"}));
    EXPECT_EQ(snack(), QStringLiteral("Stock ajustado"));
    (void)c->container().read(articulosListProvider);
    // A list still held as fresh would answer from memory and leave the count at 1.
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", "/articulos").size() == 2; }));
}

// A refusal leaves the page as it was; an adjustment whose answer was lost may have been made: the stock and its
// movements are read again and the person is told to check them.
TEST_F(ArticuloDetalle, unAjusteFallidoAvisaYRecargaSoloSiPudoQuedarRegistrado) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString aviso;
        // Reads expected on each of the two routes, counting the one made on opening: 1 means no
        // reload, 2 means one reload.
        int lecturas;
    };
    const QString incierto =
        QStringLiteral("No sabemos si el ajuste quedó registrado: revisá los movimientos antes de intentar de nuevo.");
    const Caso casos[] = {
        {"422", FakeResponse::json(422, Json{{"message", "El stock no puede quedar negativo"}}),
         QStringLiteral("Error al ajustar stock: El stock no puede quedar negativo"), 1},
        {"sin respuesta", FakeResponse::drop(), incierto, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = mostrar();
        backend.on("POST", kAjuste, caso.respuesta);
        tocar(pedirAjuste(d, true, QStringLiteral("3"), QStringLiteral("Rotura"))->botonConfirmar());
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), caso.aviso);
        // For the refusal this is true at once, because the opening read already makes 1. The
        // extra turns and the second count below are what catch a reload that should not have
        // happened or came twice.
        EXPECT_TRUE(esperarHasta([&] {
            return backend.requestsTo("GET", kMovimientos).size() == caso.lecturas &&
                   backend.requestsTo("GET", kRuta).size() == caso.lecturas;
        }));
        procesarEventos(10);
        EXPECT_EQ(backend.requestsTo("GET", kRuta).size(), caso.lecturas);
        EXPECT_EQ(backend.requestsTo("GET", kMovimientos).size(), caso.lecturas);
        // Holds in both cases because the article route still answers 12: the page shows what the
        // backend says and does not subtract the 3 itself.
        EXPECT_EQ(texto(d, "stock"), QStringLiteral("Stock actual: 12"));
    }
}

// After an adjustment whose answer was lost, the page reads the movements again. Once it has shown them, the same
// adjustment again is another one, with a new id; while they could not be read, it is the retry, with the same id.
TEST_F(ArticuloDetalle, unAjusteSinRespuestaConservaSuIdSoloMientrasNoSeVenLosMovimientos) {
    const struct {
        const char* nombre;
        bool movimientosLeidos;
    } casos[] = {{"movimientos releídos", true}, {"movimientos ilegibles", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        auto* d = mostrar();
        // The movements start failing only when the adjustment arrives, so the read on opening
        // succeeds and the one after the lost answer fails.
        backend.on("POST", kAjuste, [&](const FakeRequest&) {
            if (!caso.movimientosLeidos)
                backend.on("GET", kMovimientos, FakeResponse::json(500, Json{{"message", "Error"}}));
            return FakeResponse::drop();
        });
        tocar(pedirAjuste(d, true, QStringLiteral("3"), QStringLiteral("Rotura"))->botonConfirmar());
        ASSERT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
        // Until the second read has been taken: while it runs the page may still show the first one.
        ASSERT_TRUE(esperarHasta([&] {
            return backend.requestsTo("GET", kMovimientos).size() == 2 &&
                   !c->container().read(articuloMovimientosProvider(kId)).isLoading() &&
                   hijo(d, "cargandoMovimientos") == nullptr && !d->ocupado();
        }));
        procesarEventos(10);
        EXPECT_EQ(hijo(d, "errorMovimientos") != nullptr, !caso.movimientosLeidos);

        // The second attempt is answered, so from here the flow ends in the success notice.
        backend.on("POST", kAjuste, FakeResponse::empty(204));
        tocar(pedirAjuste(d, true, QStringLiteral("3"), QStringLiteral("Rotura"))->botonConfirmar());
        ASSERT_TRUE(esperarHasta([&] { return backend.requestsTo("POST", kAjuste).size() == 2; }));
        const auto pedidos = backend.requestsTo("POST", kAjuste);
        const QString primero = testing_support::idEnviado(pedidos[0].json());
        // Two empty ids would be equal and make the comparison below meaningless.
        EXPECT_FALSE(primero.isEmpty());
        // The ids match exactly when the movements could not be read. The rest of the body is the
        // same in both requests, so the id alone tells a retry from a new adjustment.
        EXPECT_EQ(testing_support::idEnviado(pedidos[1].json()) == primero, !caso.movimientosLeidos);
        EXPECT_EQ(testing_support::sinId(pedidos[1].json()), testing_support::sinId(pedidos[0].json()));
        // The second adjustment has to finish before the next case clears the routes, or its reads
        // would run into that case.
        ASSERT_TRUE(esperarHasta([&] { return snack() == QStringLiteral("Stock ajustado"); }));
        procesarEventos(10);
    }
}

TEST_F(ArticuloDetalle, elAjusteEnviadoTerminaAunqueLaPaginaSeCierre) {
    auto* d = mostrar();
    backend.on("POST", kAjuste, [&](const FakeRequest&) {
        // Removing the page inside the handler fixes the order: it is gone before the answer is
        // given. The test does not use `d` after this.
        nav()->remove(d);  // the user goes back while the request is on its way
        return FakeResponse::empty(204);
    });
    tocar(pedirAjuste(d, false, QStringLiteral("2"), QStringLiteral("Compra"))->botonConfirmar());
    ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("POST", kAjuste).isEmpty(); }));
    // With the page gone there is no visible change to wait for, so the answer gets a fixed number
    // of turns. No notice is expected.
    procesarEventos(50);
    EXPECT_EQ(snack(), QString());
    // The article was marked stale all the same: the next reader gets it anew.
    (void)c->container().read(articuloDetailProvider(kId));
    // The second read shows that the cached article was dropped; had it been kept, the count would
    // stay at 1.
    EXPECT_TRUE(esperarHasta([&] { return backend.requestsTo("GET", kRuta).size() == 2; }));
}

TEST_F(ArticuloDetalle, alCerrarLaSesionVuelveAlIngreso) {
    mostrar();
    cerrarSesion();
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
    // The login replaces the whole stack instead of lying over the detail, so going back cannot
    // reach the article.
    EXPECT_EQ(nav()->depth(), 1);
}

// The picture is fetched by the window's own downloader, never by the session's client. While it comes the box
// holds its place; one that cannot be had shows nothing: no box, and the texts where they are without a picture.
TEST_F(ArticuloDetalle, laImagenSeTraeSinElTokenYUnaFallidaNoMuestraNada) {
    auto* sinImagen = mostrar();
    // The height of the description with no picture, in page coordinates, is the reference for
    // every case below.
    const int yDescripcion = hijo(sinImagen, "descripcion")->mapTo(sinImagen, QPoint()).y();
    struct Caso {
        const char* nombre;
        QString direccion;
        std::optional<FakeResponse> respuesta;  // none: never asked for
        // `muestra` is whether a picture is drawn and `caja` whether its box takes up room. They
        // differ while loading: the box is there and nothing is drawn in it.
        bool muestra;
        bool caja;
    };
    // The pictures come from the same fake backend, so their requests are recorded and their
    // headers can be checked.
    const QString raiz = backend.rootUrl();
    const Caso casos[] = {
        {"una imagen", raiz + "/img/ok.png", FakeResponse::bytes(200, png(), "image/png"), true, true},
        {"cargando", raiz + "/img/lenta.png", FakeResponse::hang(), false, true},
        {"404", raiz + "/img/no.png", FakeResponse::json(404, Json{{"message", "No"}}), false, false},
        {"no es una imagen", raiz + "/img/texto.png", FakeResponse::text(200, "hola"), false, false},
        {"un archivo local", QStringLiteral("file:///etc/hostname"), std::nullopt, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRoutes();
        const QString ruta = QUrl(caso.direccion).path();
        // The local file gets no route and no wait; its case checks just that the box ends up
        // hidden and the texts do not move.
        if (caso.respuesta) backend.on("GET", ruta, *caso.respuesta);
        auto* d = mostrar(articulo({{"imagen_url", caso.direccion.toStdString()}}));
        auto* imagen = d->findChild<ImagenDeArticulo*>();
        ASSERT_NE(imagen, nullptr);
        if (caso.respuesta) {
            ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("GET", ruta).isEmpty(); }));
            EXPECT_FALSE(backend.requestsTo("GET", ruta).first().hasHeader("Authorization"));
        }
        // Until the answer is taken: on a slow machine that is more than a few turns of the loop.
        esperarHasta([&] { return imagen->muestraImagen() == caso.muestra && imagen->isVisible() == caso.caja; });
        procesarEventos();
        EXPECT_EQ(imagen->muestraImagen(), caso.muestra);
        EXPECT_EQ(imagen->isVisible(), caso.caja);
        const int y = hijo(d, "descripcion")->mapTo(d, QPoint()).y();
        // With a box the description moves down by at least its height, since spacing may add to
        // it. Without one it must be at the same y exactly, so a hidden box may not leave a gap.
        if (caso.caja)
            EXPECT_GE(y, yDescripcion + ImagenDeArticulo::kAlto);
        else
            EXPECT_EQ(y, yDescripcion);
        // A picture that fails does not turn the page into its error state.
        EXPECT_EQ(d->panel()->pagina(), AsyncPane::Pagina::datos);
    }
}

}  // namespace
}  // namespace detalle_test
