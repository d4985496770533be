// The sales overview over the fake backend: the requests of its panels and choices, the statistics cards,
// the chart's labels and bars, the sales rows, the two layouts on each side of 900 and the signed-out rule.
#include "screens/ventas/ventas_list_screen.h"

#include "core/theme/app_colors.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/texto_recortado.h"
#include "providers/ventas_providers.h"
#include "screens/login/login_screen.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/ventas/grafico_mensual.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/comun/venta_historial_item.h"

#include "ventas_fixture.h"

#include <QLayout>

#include <cstdlib>

namespace ventas_test {
namespace {

// Drives the sales overview against canned answers and checks the requests it sends, the texts it
// shows and the geometry of its two layouts. The JSON builders make the bodies, SetUp registers an
// answer for each panel's route, and abrirVentas opens a screen and waits for its providers, so a
// test can read widgets at once. Loaded data and choices outlive a screen: a second one opened in
// the same test starts from what the first left, unless the provider is invalidated. Amounts are
// whole cents, so 123456 reads as $1234.56.
Json periodo(std::initializer_list<std::pair<const char*, qint64>> valores = {}) {
    Json p = Json::object();
    // These five keys are present at zero in any period; further ones, such as transferencia,
    // exist only when passed in. The breakdown test relies on that difference.
    for (const char* k : {"total", "cantidad", "efectivo", "tarjeta", "cuenta_corriente"}) p[k] = 0;
    for (const auto& [k, v] : valores) p[k] = v;
    return p;
}
// The periods differ on purpose: hoy has a count of 1 for the singular, semana is left at zero,
// and mes carries the extra means of payment with small distinct amounts, so that a swapped label
// would show.
Json estadisticas() {
    Json e = Json::object();
    e["hoy"] = periodo({{"total", 123456}, {"cantidad", 1}, {"efectivo", 123456}});
    e["semana"] = periodo();
    e["mes"] = periodo({{"total", 900000},
                        {"cantidad", 7},
                        {"transferencia", 100},
                        {"mercado_pago_directo", 200},
                        {"mercado_pago", 300},
                        {"mercado_pago_sin_registrar", 3500},
                        {"mercado_pago_sin_registrar_cantidad", 2}});
    e["anio"] = periodo({{"total", 900000}, {"cantidad", 7}});
    return e;
}
Json mes(qint64 anio, qint64 m, qint64 total) {
    return Json{{"anio", anio}, {"mes", m}, {"total", total}, {"cantidad", 1}};
}
// A plain sale has neither estado nor point_cobro; a test adds them to the result to get a
// cancelled or Point-paid one. The time is in UTC, while the rows show it in local time.
Json venta(const char* id, qint64 numero, qint64 total) {
    Json v = Json::object();
    v["id"] = id;
    v["numero"] = numero;
    v["total"] = total;
    v["forma_pago"] = "tarjeta";
    v["tipo_comprobante"] = "X";
    v["created_at"] = "2025-03-14T13:05:00Z";
    return v;
}

class VentasListTest : public VentasPantallaTest {
protected:
    void SetUp() override {
        VentasPantallaTest::SetUp();
        // The answers have to be in place before a screen opens, because opening is what sends the
        // requests. A test registers its own answer for a route later to replace one of these.
        backend.on("GET", "/ventas/estadisticas", FakeResponse::json(200, estadisticas()));
        backend.on("GET", "/ventas/productos-mas-vendidos",
                   FakeResponse::json(200, Json{{"productos", Json::array({Json{{"articulo_id", "a-1"},
                                                                                {"descripcion", "Alimento 3 kg"},
                                                                                {"cantidad_vendida", 1},
                                                                                {"total_vendido", 450000}}})}}));
        // The first sale is both cancelled and paid through Point and the second is neither, so
        // the row test sees the optional parts of the line present and absent.
        Json anulada = venta("v-15", 15, 123450);
        anulada["estado"] = "anulada";
        anulada["point_cobro"] = Json{{"estado", "aprobado"}};
        backend.on("GET", "/ventas", FakeResponse::json(200, pagina(Json::array({anulada, venta("v-16", 16, 500)}))));
        // The totals sit around the rounding edge (1050 and 1049), include a month without sales,
        // and peak at 4200 in February, which sets the scale of the bars.
        backend.on("GET", "/ventas/estadisticas-mensuales",
                   FakeResponse::json(
                       200, Json{{"meses", Json::array({mes(2024, 10, 1050), mes(2024, 11, 1049), mes(2024, 12, 0),
                                                        mes(2025, 1, 2100), mes(2025, 2, 4200), mes(2025, 3, 100)})}}));
    }

    // Each call opens another screen and returns that one, not the earlier one. The width picks
    // the layout, and the default of 1280 is well inside the four-panel one.
    VentasListScreen* abrirVentas(int ancho = 1280) {
        auto* p = abrir(new VentasListScreen(), ancho);
        esperarPaneles();
        return p;
    }
    // Waits for each of the four providers to leave its loading state. A failed load ends the wait
    // too, so this also serves the test with 500 answers. The expectations don't stop the test: a
    // timeout is reported and the remaining waits still run. The last step lets the widgets catch
    // up with the new state.
    void esperarPaneles() {
        // Generic because the providers have different types; it captures the fixture to reach the
        // container.
        auto listo = [this](const auto& provider) {
            return esperarHasta([&] { return !c->container().read(provider).isLoading(); });
        };
        EXPECT_TRUE(listo(ventasEstadisticasProvider));
        EXPECT_TRUE(listo(productosMasVendidosProvider));
        EXPECT_TRUE(listo(ventasListProvider));
        EXPECT_TRUE(listo(ventasEstadisticasMensualesProvider));
        procesarEventos();
    }
    // Gives one query string per request, in order of arrival, so comparing the list checks the
    // number of requests as well as their parameters.
    QStringList consultas(const char* ruta) const {
        QStringList r;
        for (const FakeRequest& p : backend.requestsTo("GET", QString::fromLatin1(ruta))) r << consulta(p);
        return r;
    }
    // A statistics card's breakdown, as "label amount".
    static QStringList desglose(const QWidget* tarjeta) {
        QStringList r;
        // Walking the layout gives the pairs in the order they are laid out. Each item must be a
        // widget holding both labels: for a spacer, widget() returns null and the next lines would
        // dereference it.
        const QLayout* fila = tarjeta->findChild<QWidget*>(QStringLiteral("desglose"))->layout();
        for (int i = 0; i < fila->count(); ++i) {
            const QWidget* par = fila->itemAt(i)->widget();
            r << par->findChild<QLabel*>(QStringLiteral("etiqueta"))->text() + QLatin1Char(' ') +
                     par->findChild<QLabel*>(QStringLiteral("monto"))->text();
        }
        return r;
    }
};

TEST_F(VentasListTest, lasEleccionesPidenSuConsultaYSobrevivenALaPantalla) {
    auto* p = abrirVentas();
    EXPECT_EQ(consultas("/ventas"), QStringList({"page=1"}));
    EXPECT_EQ(consultas("/ventas/productos-mas-vendidos"), QStringList({"periodo=mes"}));
    EXPECT_TRUE(boton(p, "Todas")->isChecked());
    EXPECT_TRUE(boton(p, "Este mes")->isChecked());

    // Each choice is followed by a wait, so that its request is finished before the next press and
    // the recorded order is fixed.
    tocar(boton(p, "Anuladas"));
    esperarPaneles();
    tocar(boton(p, "Todas"));
    esperarPaneles();
    // Going back to Todas asks again instead of reusing the first answer, and drops the estado
    // parameter rather than sending it empty.
    EXPECT_EQ(consultas("/ventas"), QStringList({"page=1", "estado=anulada&page=1", "page=1"}));
    tocar(boton(p, "Este año"));
    esperarPaneles();
    // Cancelled is chosen again so that both choices differ from their defaults when the screen is
    // reopened; with a default left in place, the check below would pass even if nothing were
    // remembered.
    tocar(boton(p, "Anuladas"));
    esperarPaneles();
    EXPECT_EQ(consultas("/ventas/productos-mas-vendidos"), QStringList({"periodo=mes", "periodo=anio"}));
    EXPECT_EQ(backend.requestsTo("GET", "/ventas/estadisticas").size(), 1);  // the choices reload only their panel

    // Opened again: the same choices, and what was loaded, without asking again.
    const int antes = int(backend.requests().size());
    auto* otra = abrirVentas();
    EXPECT_TRUE(boton(otra, "Este año")->isChecked());
    EXPECT_TRUE(boton(otra, "Anuladas")->isChecked());
    EXPECT_EQ(backend.requests().size(), antes);

    // The pull on the sales list reloads the four panels.
    auto* area = otra->findChild<AreaRefrescable*>(QStringLiteral("listaVentas"));
    area->refrescar();
    // The counts below are final only once the refresh has ended, hence the assertion instead of
    // an expectation.
    ASSERT_TRUE(esperarHasta([area] { return !area->refrescando(); }));
    // One request per panel: statistics, ranking, sales list and monthly totals. The two checks
    // after it show that the reload keeps the current choices instead of returning to the
    // defaults.
    EXPECT_EQ(backend.requests().size(), antes + 4);
    EXPECT_EQ(consultas("/ventas").last(), "estado=anulada&page=1");
    EXPECT_EQ(consultas("/ventas/productos-mas-vendidos").last(), "periodo=anio");
}

TEST_F(VentasListTest, lasTarjetasDicenTotalCantidadYLosMediosConMovimiento) {
    auto* p = abrirVentas();
    const auto tarjeta = [p](const char* nombre) { return p->findChild<QWidget*>(QString::fromLatin1(nombre)); };
    const auto cantidad = [&](const char* nombre) {
        return tarjeta(nombre)->findChild<QLabel*>(QStringLiteral("cantidad"))->text();
    };
    EXPECT_EQ(tarjeta("hoy")->findChild<TextoRecortado*>(QStringLiteral("total"))->text(), "$1234.56");
    // Only a count of 1 takes the singular; zero is plural like 7.
    EXPECT_EQ(cantidad("hoy"), "1 venta");
    EXPECT_EQ(cantidad("semana"), "0 ventas");
    EXPECT_EQ(cantidad("mes"), "7 ventas");
    // Cash, card and current account are listed even at zero. The other means appear only for mes,
    // the one period that carries them; its unrecorded Point sales also show their count, 2, in
    // brackets beside the 3500 cents.
    EXPECT_EQ(desglose(tarjeta("semana")), QStringList({"Efectivo $0.00", "Tarjeta $0.00", "Cta. cte. $0.00"}));
    EXPECT_EQ(desglose(tarjeta("mes")),
              QStringList({"Efectivo $0.00", "Tarjeta $0.00", "Cta. cte. $0.00", "Transferencia $1.00",
                           "Mercado Pago $2.00", "Cobrado con Point $3.00", "Point sin venta (2) $35.00"}));

    // The ranking has no singular.
    const auto* producto = p->findChild<FilaDeLista*>(QStringLiteral("producto"));
    ASSERT_NE(producto, nullptr);
    EXPECT_EQ(producto->titulo(), "Alimento 3 kg");
    EXPECT_EQ(producto->lineas(), QStringList({"1 vendidos"}));
}

TEST_F(VentasListTest, cadaPanelFallaSoloYLasEstadisticasNoMuestranNada) {
    // These replace three of the four answers from SetUp. The ranking keeps its good one, so the
    // end of the test can show that its neighbours' failures don't reach it.
    backend.on("GET", "/ventas/estadisticas", FakeResponse::json(500, Json::object()));
    backend.on("GET", "/ventas", FakeResponse::json(500, Json::object()));
    backend.on("GET", "/ventas/estadisticas-mensuales", FakeResponse::json(500, Json::object()));
    auto* p = abrirVentas();
    const QWidget* stats = p->findChild<QWidget*>(QStringLiteral("estadisticas"));
    // Direct children are enough: a widget inside a hidden parent isn't visible either. The
    // container itself is not checked.
    for (const QWidget* w : stats->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    QStringList errores;
    // Hidden error labels are skipped, as a label may exist without being shown. Only two texts
    // are expected for three failures, because the statistics fail without a message.
    for (const QLabel* l : p->findChildren<QLabel*>(QStringLiteral("textoDeError")))
        if (l->isVisible()) errores << l->text();
    // The search returns labels in widget tree order, which has no bearing here; sorting makes the
    // comparison independent of where the panels sit.
    errores.sort();
    EXPECT_EQ(errores, QStringList({"No pudimos cargar la tendencia.", "No pudimos cargar las ventas."}));
    EXPECT_NE(p->findChild<FilaDeLista*>(QStringLiteral("producto")), nullptr);
}

TEST_F(VentasListTest, lasFilasDeVentasDicenSuVentaYAbrenSuDetalle) {
    auto* p = abrirVentas();
    const QList<VentaHistorialItem*> filas = p->findChildren<VentaHistorialItem*>();
    ASSERT_EQ(filas.size(), 2);
    // The expected text is worked out from the same UTC instant, so the test holds in any time
    // zone: 13:05 UTC reads 10:05 on a machine three hours behind.
    const QString hora =
        QDateTime(QDate(2025, 3, 14), QTime(13, 5), Qt::UTC).toLocalTime().toString("dd/MM/yyyy HH:mm");
    EXPECT_EQ(filas[0]->titulo(), "Venta #15 · $1234.50");
    // The optional parts follow the payment method in a fixed order, first the Point payment and
    // then the cancellation. The second sale has neither and ends after its method.
    EXPECT_EQ(filas[0]->lineas(), QStringList({hora + " · Tarjeta · Cobrada con Mercado Pago · Anulada"}));
    EXPECT_EQ(filas[0]->findChild<QLabel*>(QStringLiteral("icono"))->property("color").value<QColor>(),
              AppColors::color(AppColors::error));
    EXPECT_EQ(filas[1]->lineas(), QStringList({hora + " · Tarjeta"}));
    QTest::mouseClick(filas[0], Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([this] { return tope<VentaDetailScreen>() != nullptr; }));
    EXPECT_EQ(tope<VentaDetailScreen>()->ventaId(), "v-15");

    backend.on("GET", "/ventas", FakeResponse::json(200, pagina(Json::array())));
    // The loaded list outlives the screen, so without this the next screen would show the two
    // earlier rows and never ask for the empty page. The new answer is registered first, for the
    // reload to find it.
    c->container().invalidate(ventasListProvider);
    auto* otra = abrirVentas();
    EXPECT_TRUE(otra->findChildren<VentaHistorialItem*>().isEmpty());
    const QWidget* operaciones = otra->findChild<QWidget*>(QStringLiteral("operaciones"));
    EXPECT_TRUE(operaciones->findChild<QLabel*>(QStringLiteral("textoVacio"))->isVisible());
}

TEST_F(VentasListTest, elGraficoRotulaPesosEnterosYResaltaElMesActual) {
    auto* p = abrirVentas();
    const auto* grafico = p->findChild<GraficoMensual*>();
    ASSERT_NE(grafico, nullptr);
    // Labels round cents to whole pesos with halves going up: 1050 is 10.5 and reads $11, 1049 is
    // 10.49 and reads $10. A month at zero gets an empty label, not $0.
    EXPECT_EQ(grafico->etiquetas(), QStringList({"$11", "$10", "", "$21", "$42", "$1"}));
    EXPECT_EQ(grafico->nombres(), QStringList({"Oct", "Nov", "Dic", "Ene", "Feb", "Mar"}));
    EXPECT_EQ(grafico->indiceActual(), 5);  // March 2025 on the machine's clock

    const QList<QRectF> barras = grafico->barras();
    ASSERT_EQ(barras.size(), 6);
    // Index 4 is February, the highest total. Rectangles grow downwards in y, so a bar standing on
    // the base has its bottom at the full height of the area.
    EXPECT_DOUBLE_EQ(barras[4].bottom(), GraficoMensual::kAltoBarras);  // anchored at the bottom
    EXPECT_GT(barras[4].height(), barras[3].height());
    EXPECT_DOUBLE_EQ(barras[2].height(), 3.0);  // 2 % of the area is under 3 pixels

    // Each case is total, maximum and expected share. A maximum of 0 must not end in a division by
    // zero; 1 of 4200 is about 0.0002 and is raised to 0.02; 5000 of 4200 is about 1.19 and is
    // held at 1.0.
    const std::tuple<qint64, qint64, double> fracciones[] = {{0, 4200, 0.02},   {0, 0, 0.02},    {4200, 4200, 1.0},
                                                             {2100, 4200, 0.5}, {1, 4200, 0.02}, {5000, 4200, 1.0}};
    for (const auto& [total, maximo, esperada] : fracciones)
        EXPECT_DOUBLE_EQ(GraficoMensual::fraccionDeBarra(total, maximo), esperada) << total << " / " << maximo;
}

TEST_F(VentasListTest, hasta900EsUnaColumnaYDesde901SonCuatroCuadrantes) {
    auto* p = abrirVentas(900);
    EXPECT_EQ(p->disenio()->objectName(), "StackedLayout");
    EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("productos"))->height(), 320);
    EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("operaciones"))->height(), 432);  // 60 % of 720
    EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("tendencia"))->height(), 220);

    shell->resize(901, 720);
    procesarEventos();
    EXPECT_EQ(p->disenio()->objectName(), "QuadrantLayout");
    // The column has to be gone, not merely hidden: leftover copies of its rows would make the
    // count further down 4 instead of 2.
    EXPECT_EQ(p->findChildren<QWidget*>(QStringLiteral("StackedLayout")).size(), 0);
    const QWidget* arriba = p->findChild<QWidget*>(QStringLiteral("panelEstadisticas"));
    const QWidget* abajo = p->findChild<QWidget*>(QStringLiteral("panelTendencia"));
    // Equal shares, but for the odd pixel.
    EXPECT_LE(std::abs(arriba->width() - abajo->width()), 1);
    EXPECT_LE(std::abs(arriba->height() - abajo->height()), 1);
    // The statistics panel lies wholly to the left of and above the trend panel, so the two are
    // opposite corners, which a single row or column could not give.
    EXPECT_LT(arriba->geometry().right(), abajo->geometry().left());
    EXPECT_LT(arriba->geometry().bottom(), abajo->geometry().top());
    EXPECT_EQ(p->findChildren<VentaHistorialItem*>().size(), 2);  // the panels show what was loaded

    // Going back checks that 900 itself belongs to the column and that the switch works in both
    // directions.
    shell->resize(900, 720);
    procesarEventos();
    EXPECT_EQ(p->disenio()->objectName(), "StackedLayout");
}

TEST_F(VentasListTest, alCerrarseLaSesionVuelveAlIngreso) {
    abrirVentas();
    controlador().setState(Sesion::loading());
    procesarEventos();
    EXPECT_NE(tope<VentasListScreen>(), nullptr);  // loading is not signed out
    // A finished state without a session is what counts as signed out.
    controlador().setState(Sesion::data(std::nullopt));
    ASSERT_TRUE(esperarHasta([this] { return tope<LoginScreen>() != nullptr; }));
    // A depth of 1 means the login screen took the place of the pages beneath, so there is no
    // sales screen to go back to.
    EXPECT_EQ(nav()->depth(), 1);
}

}  // namespace
}  // namespace ventas_test
