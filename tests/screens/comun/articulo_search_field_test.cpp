// The article search box: the 350 ms pause while typing, Enter (the scanner's end of a code), which answer
// counts when searches overlap, the rows of the list and where the focus goes after a choice.
#include "screens/comun/articulo_search_field.h"

#include "core/offline/local_articulos.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/spinner.h"
#include "screens/pos/venta_controles_fixture.h"

#include <QLabel>
#include <QHash>
#include <QPushButton>

#include <algorithm>

namespace venta_test {
namespace {

// Each test mounts a field with abrir, sets the backend's answers, types into the box and moves
// time forward. The results are read from the field itself and from elegidos, which gathers the id
// of every article the field reports as chosen, in order.
class BusquedaArticulos : public VentaControlesTest {
protected:
    // The callback writes into the fixture, not the field, so elegidos can still be checked after
    // the field is deleted. Nothing is reset here: a test that opens a second field deletes the
    // first and clears elegidos itself.
    ArticuloSearchField* abrir(FocoDeBusqueda* foco = nullptr, bool compacto = false) {
        campo = poner(new ArticuloSearchField([this](const ArticuloModel& a) { elegidos << a.id; }, compacto, foco));
        return campo;
    }
    QLineEdit* caja() const { return campo->caja(); }
    // Repeated requests count too, so a search asked again after its connection drops appears
    // twice.
    QList<FakeRequest> busquedas() const { return backend.requestsTo("GET", "/articulos"); }
    QStringList mostrados() const {
        QStringList r;
        for (const ArticuloModel& a : campo->resultados()) r << a.id;
        return r;
    }
    // Only sends the key and runs the events. The answer may still be in flight afterwards, so
    // callers wait for it before checking a choice.
    void enter() {
        QTest::keyClick(caja(), Qt::Key_Return);
        procesarEventos();
    }
    QString dato(int fila, int rol) const { return campo->lista()->model()->index(fila, 0).data(rol).toString(); }
    // The click goes to the viewport because visualRect gives viewport coordinates. The assertion
    // ends only this helper, not the test that called it.
    void tocarFila(int fila) {
        QListView* lista = campo->lista();
        const QRect r = lista->visualRect(lista->model()->index(fila, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        procesarEventos();
    }
    // Waits for the search in flight to end.
    void esperarRespuesta() {
        // The condition also holds before a search has begun, so call this only once the pause has
        // run out or Enter was pressed.
        ASSERT_TRUE(esperarHasta([this] { return !campo->buscando(); }));
    }

    // The field of the latest abrir. Once a test deletes it, caja, mostrados and the other helpers
    // must not be used until abrir runs again.
    ArticuloSearchField* campo = nullptr;
    QStringList elegidos;
};

TEST_F(BusquedaArticulos, EscribirEsperaLaPausaYBuscaElTextoComoSeEscribio) {
    backend.on(
        "GET", "/articulos",
        FakeResponse::json(200, paginaDe(Json::array({articulo("a1", "Collar rojo"), articulo("a2", "Collar azul")}))));
    abrir();
    escribir(caja(), QStringLiteral(" col"));
    // After these 200 ms another key arrives. At the check below, 549 ms have passed since the
    // first text but only 349 since the last, so a pause counted from the first key would already
    // have sent a request.
    esperarUnPoco(200ms);
    escribir(caja(), QStringLiteral("l"));
    esperarUnPoco(349ms);  // every key starts the wait again
    EXPECT_TRUE(busquedas().isEmpty());
    timers.avanzar(1ms);  // the search starts now: the spinner shows until its answer
    EXPECT_TRUE(campo->buscando());
    EXPECT_TRUE(campo->caja()->spinner()->isVisible());
    ASSERT_TRUE(backend.waitForRequests(1));
    esperarRespuesta();
    ASSERT_EQ(busquedas().size(), 1);
    // The leading blank must reach the server: the text is sent untrimmed.
    EXPECT_EQ(busquedas()[0].queryValue(QStringLiteral("search")), QStringLiteral(" coll"));
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_TRUE(campo->lista()->isVisible());
    EXPECT_FALSE(campo->caja()->spinner()->isVisible());
    EXPECT_TRUE(elegidos.isEmpty());

    // Blanks only: the list goes at once and nothing is asked, neither by typing nor by Enter.
    caja()->selectAll();
    // Typing over the selection leaves three blanks in the box, rather than adding them to the old
    // text.
    escribir(caja(), QStringLiteral("   "));
    EXPECT_TRUE(campo->resultados().isEmpty());
    EXPECT_FALSE(campo->lista()->isVisible());
    enter();
    // One second outlasts the 350 ms pause, so a search wrongly started by the blanks or by Enter
    // would raise the count above the one already made.
    esperarUnPoco(1s);
    EXPECT_EQ(busquedas().size(), 1);
    EXPECT_TRUE(elegidos.isEmpty());
}

TEST_F(BusquedaArticulos, EnterAntesDeLaPausaBuscaUnaVezYEligeElPrimero) {
    backend.on("GET", "/articulos",
               FakeResponse::json(
                   200, paginaDe(Json::array({articulo("a7", "Pipeta gato"), articulo("a8", "Pipeta perro")}))));
    abrir();
    escribir(caja(), QStringLiteral("7790001"));
    // No time has been advanced since typing, so the request can only come from Enter. The choice
    // is made when its answer arrives.
    enter();
    esperarRespuesta();
    esperarUnPoco(1s);  // the cancelled wait sends nothing more
    procesarEventos();
    EXPECT_EQ(busquedas().size(), 1);
    // Two articles match, yet Enter takes the first without asking. The choice then empties both
    // the box and the list.
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("a7")});
    EXPECT_TRUE(caja()->text().isEmpty());
    EXPECT_TRUE(campo->resultados().isEmpty());
    EXPECT_FALSE(campo->lista()->isVisible());
}

TEST_F(BusquedaArticulos, EnterQueFallaOQueNoEncuentraNadaNoEligeUnaListaVieja) {
    abrir();
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe(Json::array({articulo("viejo", "Collar rojo")}))));
    escribir(caja(), QStringLiteral("collar"));
    esperarUnPoco(350ms);
    esperarRespuesta();
    ASSERT_EQ(mostrados(), QStringList{QStringLiteral("viejo")});

    // The scanner's code meets an error answer: the list on screen belongs to another text and is not chosen.
    backend.on("GET", "/articulos", FakeResponse::json(500, Json{{"message", "Error interno"}}));
    // Nothing is selected, so the code is added after the old text and the box holds "collar
    // 7790999".
    escribir(caja(), QStringLiteral(" 7790999"));
    enter();
    esperarRespuesta();
    EXPECT_TRUE(elegidos.isEmpty());
    EXPECT_EQ(caja()->text(), QStringLiteral("collar 7790999"));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("viejo")});  // a failed search keeps what was shown
    EXPECT_FALSE(campo->caja()->spinner()->isVisible());
    // The failure raises no message either; the field just stops searching.
    EXPECT_TRUE(snack().isEmpty());

    // A code nobody has: nothing chosen, the text stays, the list empties.
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe(Json::array())));
    // The text has not changed since the failed search, but Enter asks again: the list going empty
    // shows that the new answer was used.
    enter();
    esperarRespuesta();
    EXPECT_TRUE(elegidos.isEmpty());
    EXPECT_EQ(caja()->text(), QStringLiteral("collar 7790999"));
    EXPECT_TRUE(campo->resultados().isEmpty());
}

TEST_F(BusquedaArticulos, SoloCuentaLaRespuestaDeLaBusquedaMasNueva) {
    // "ga" and "gatox" hang at first; once their connections drop, the client asks again and gets a late answer.
    auto veces = std::make_shared<QHash<QString, int>>();
    // The count sits behind a shared pointer because a lambda that is not mutable could not change
    // a map captured by value.
    backend.on("GET", "/articulos", [veces](const FakeRequest& r) {
        const QString texto = r.queryValue(QStringLiteral("search")).value_or(QString());
        // The count is read before it is raised: the first request for either text sees 0 and
        // hangs, the second sees 1 and gets "viejo". Other texts are answered at once with
        // "nuevo".
        if (texto == QStringLiteral("ga") || texto == QStringLiteral("gatox"))
            return (*veces)[texto]++ == 0
                       ? FakeResponse::hang()
                       : FakeResponse::json(200, paginaDe(Json::array({articulo("viejo", "Gato viejo")})));
        return FakeResponse::json(200, paginaDe(Json::array({articulo("nuevo", "Gato adulto")})));
    });
    // Counts the requests made for one text; 2 means the client has asked again after the drop.
    const auto tardias = [this](const char* texto) {
        const auto pedidos = busquedas();
        return std::count_if(pedidos.begin(), pedidos.end(), [texto](const FakeRequest& r) {
            return r.queryValue(QStringLiteral("search")) == QString::fromLatin1(texto);
        });
    };
    abrir();
    escribir(caja(), QStringLiteral("ga"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(backend.waitForRequests(1));
    escribir(caja(), QStringLiteral("to"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(esperarHasta([this] { return !campo->resultados().isEmpty(); }));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("nuevo")});
    // The request for "ga" is still hanging here, so buscando follows only the newest search,
    // "gato".
    EXPECT_FALSE(campo->buscando());

    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([&] { return tardias("ga") == 2; }));
    // The count reaches 2 when the request arrives, before its answer is handled. Without this
    // extra turn of events the checks could pass too early.
    procesarEventos(50);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("nuevo")});
    EXPECT_FALSE(campo->caja()->spinner()->isVisible());

    // Likewise after a choice: an answer still in flight does not bring a list back under the empty box.
    escribir(caja(), QStringLiteral("x"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(esperarHasta([&] { return tardias("gatox") == 1; }));
    EXPECT_TRUE(campo->buscando());
    // The list still shows the row found for "gato" while "gatox" is in flight, so there is a row
    // to touch.
    tocarFila(0);
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("nuevo")});
    EXPECT_FALSE(campo->caja()->spinner()->isVisible());
    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([&] { return tardias("gatox") == 2; }));
    procesarEventos(50);
    EXPECT_TRUE(campo->resultados().isEmpty());
    EXPECT_FALSE(campo->lista()->isVisible());
}

TEST_F(BusquedaArticulos, SinConexionBuscaEnLaCopiaLocal) {
    sinConexion = true;
    for (const auto& [id, desc] :
         {std::pair{"l1", "Shampoo perro"}, std::pair{"l2", "Shampoo gato"}, std::pair{"l3", "Collar"}}) {
        auto fila = LocalArticulosCompanion::insert(QString::fromLatin1(id), QString::fromUtf8(desc), 100, 250);
        testing_support::esperar(db->localArticulos().insert(fila));
    }
    abrir();
    escribir(caja(), QStringLiteral("shampoo"));
    esperarUnPoco(350ms);
    // Lower case "shampoo" finds "Shampoo perro" and "Shampoo gato" but not "Collar": 2 of the 3
    // rows, whatever their case.
    ASSERT_TRUE(esperarHasta([this] { return campo->resultados().size() == 2; }));
    caja()->selectAll();
    escribir(caja(), QStringLiteral("Collar"));
    // The Shampoo rows are still listed when Enter is pressed. Getting l3 shows that offline, too,
    // Enter searches the current text before choosing.
    enter();
    ASSERT_TRUE(esperarHasta([this] { return !elegidos.isEmpty(); }));
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("l3")});
}

// Sin el backend la caja muestra las primeras cien coincidencias de la copia local, en su orden.
TEST_F(BusquedaArticulos, SinConexionMuestraSoloLasPrimerasCien) {
    sinConexion = true;
    testing_support::esperar(db->batch([&](SqlBatch& b) {
        // Every description is the same, so only the id tells rows apart. Padding to three digits
        // keeps text order equal to number order: s099 comes before s100.
        for (int i = 0; i < 150; ++i)
            b.insert(db->localArticulos(),
                     LocalArticulosCompanion::insert(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')),
                                                     QStringLiteral("Shampoo"), 100, 250));
    }));
    abrir();
    escribir(caja(), QStringLiteral("shampoo"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(esperarHasta([this] { return !campo->resultados().isEmpty(); }));
    ASSERT_EQ(campo->resultados().size(), 100);
    EXPECT_EQ(campo->lista()->model()->rowCount(), 100);
    // First and last together show that the cut keeps the start of the 150 rows, s000 to s099.
    EXPECT_EQ(campo->resultados().first().id, QStringLiteral("s000"));
    EXPECT_EQ(campo->resultados().last().id, QStringLiteral("s099"));
}

TEST_F(BusquedaArticulos, LasFilasMuestranPrecioPromocionYStock) {
    // Prices are whole hundredths: 123456 is shown as $1234.56 and the current price 99900 as
    // $999.00.
    Json promo = articulo("p", "Alimento gato 7,5 kg", 123456);
    promo["precio_vigente"] = 99900;
    promo["promocion_vigente"] = true;
    promo["stock_actual"] = 12;
    Json comun = articulo("c", "Collar", 2500);
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe(Json::array({promo, comun}))));
    abrir();
    escribir(caja(), QStringLiteral("a"));
    esperarUnPoco(350ms);
    esperarRespuesta();
    ASSERT_EQ(campo->lista()->model()->rowCount(), 2);
    EXPECT_EQ(dato(0, Qt::DisplayRole), QStringLiteral("Alimento gato 7,5 kg"));
    EXPECT_EQ(dato(0, ArticuloSearchField::kRolSubtitulo), QStringLiteral("$1234.56 → $999.00 · stock: 12"));
    EXPECT_TRUE(campo->lista()->model()->index(0, 0).data(ArticuloSearchField::kRolPromocion).toBool());
    // This article was given no promotion or stock above, so its subtitle is the price alone, with
    // no arrow and no stock part.
    EXPECT_EQ(dato(1, ArticuloSearchField::kRolSubtitulo), QStringLiteral("$25.00"));
    EXPECT_FALSE(campo->lista()->model()->index(1, 0).data(ArticuloSearchField::kRolPromocion).toBool());
    EXPECT_LE(campo->lista()->height(), ArticuloSearchField::kAltoMaximoLista);

    tocarFila(1);
    EXPECT_EQ(elegidos, QStringList{QStringLiteral("c")});
}

TEST_F(BusquedaArticulos, ConFocoLaCajaLoRecuperaYSinFocoLoSuelta) {
    backend.on("GET", "/articulos", FakeResponse::json(200, paginaDe(Json::array({articulo("a1", "Collar")}))));
    for (const bool conFoco : {true, false}) {
        SCOPED_TRACE(conFoco);
        // Declared inside the loop so each pass has its own. The field received a pointer to it,
        // and is deleted below while it is still alive.
        FocoDeBusqueda foco;
        abrir(conFoco ? &foco : nullptr, !conFoco);
        if (conFoco) {
            foco.enfocar();
        } else {
            caja()->setFocus();
        }
        procesarEventos();
        ASSERT_TRUE(caja()->hasFocus());
        escribir(caja(), QStringLiteral("collar"));
        enter();
        ASSERT_TRUE(esperarHasta([this] { return !elegidos.isEmpty(); }));
        EXPECT_EQ(caja()->hasFocus(), conFoco);
        if (conFoco) EXPECT_TRUE(foco.tieneFoco());
        // Without a FocoDeBusqueda the focus is dropped altogether, not passed to the list or
        // another widget.
        EXPECT_EQ(QApplication::focusWidget() == nullptr, !conFoco);
        delete campo;
        // Otherwise the first pass's choice would satisfy the second pass's wait before its own
        // answer came.
        elegidos.clear();
    }
}

TEST_F(BusquedaArticulos, UnaRespuestaQueLlegaConElCampoCerradoNoHaceNada) {
    // Held until the field is gone; asked again once its connection drops, it is answered.
    auto veces = std::make_shared<int>(0);
    backend.on("GET", "/articulos", [veces](const FakeRequest&) {
        // The count is raised before the comparison, so request 1 hangs and request 2 is answered.
        return ++*veces == 1 ? FakeResponse::hang()
                             : FakeResponse::json(200, paginaDe(Json::array({articulo("a1", "Collar")})));
    });
    abrir();
    escribir(caja(), QStringLiteral("collar"));
    enter();
    ASSERT_TRUE(backend.waitForRequests(1));
    delete campo;
    backend.closeAllConnections();
    // The second request comes after the field was deleted, so its answer arrives with no field to
    // receive it.
    ASSERT_TRUE(backend.waitForRequests(2));
    procesarEventos(50);
    EXPECT_TRUE(elegidos.isEmpty());
    // Deleting the field in mid search must not leave a timer waiting.
    EXPECT_EQ(timers.pendientes(), 0u);
}

}  // namespace
}  // namespace venta_test
