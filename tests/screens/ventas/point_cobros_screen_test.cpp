// The Point charges list over the fake backend: what each filter asks for, paging on demand, only the
// newest answer landing, failures with their retries, and what a row says and opens.
#include "screens/ventas/point_cobros_screen.h"

#include "core/theme/app_colors.h"
#include "core/widgets/area_refrescable.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/ventas/venta_detail_screen.h"

#include "ventas_fixture.h"

#include <chrono>

namespace ventas_test {
namespace {

using namespace std::chrono_literals;

// A charge with no "venta" key, so on its own it stands for one without a sale. monto is in cents:
// 125050 is shown as "$1250.50". The creation time is fixed in UTC, and a test that checks it has
// to convert it to local time first.
Json cobro(const char* id, qint64 monto, const char* estado) {
    Json c = Json::object();
    c["id"] = id;
    c["monto"] = monto;
    c["estado"] = estado;
    c["terminal_id"] = "term-1";
    c["created_at"] = "2025-03-14T13:05:00Z";
    return c;
}
// Takes the charge by value and returns the changed copy, so the caller's charge stays as it was.
// The sale's own state is separate from the charge's: an approved charge can carry a voided sale.
Json conVenta(Json c, const char* id, qint64 numero, const char* estado = "completada") {
    c["venta"] = Json{{"id", id}, {"numero", numero}, {"estado", estado}};
    return c;
}

const char* const kCobros = "/tenant/mercadopago/cobros";

// Reads the list through its widgets: rows and buttons are found by object name or text, and
// requests are read back from the fake backend. Routes have to be registered before abrirLista,
// because opening the page already asks for the first page.
class PointCobrosTest : public VentasPantallaTest {
protected:
    PointCobrosScreen* abrirLista() {
        auto* p = abrir(new PointCobrosScreen());
        esperarCarga(p);
        return p;
    }
    // The ASSERT needs a void function, and a timeout leaves only this helper: the calling test is
    // marked as failed but runs on.
    static void esperarCarga(PointCobrosScreen* p) {
        ASSERT_TRUE(esperarHasta([p] { return !p->cargando(); }));
    }
    QList<FakeRequest> pedidos() const { return backend.requestsTo("GET", kCobros); }
    // Searches all descendants by object name, so it counts rows whether or not they are visible.
    static QList<FilaDeLista*> filas(const PointCobrosScreen* p) {
        return p->findChildren<FilaDeLista*>(QStringLiteral("cobro"));
    }
    static QStringList titulos(const PointCobrosScreen* p) {
        QStringList r;
        for (const FilaDeLista* f : filas(p)) r << f->titulo();
        return r;
    }
    // Unlike boton, skips hidden buttons. A null result serves both ways: tocar reports it as a
    // failure, and a test can compare with it to show that the button is gone.
    static QAbstractButton* visible(const QWidget* en, const QString& texto) {
        for (QAbstractButton* b : en->findChildren<QAbstractButton*>())
            if (b->text() == texto && b->isVisible()) return b;
        return nullptr;
    }
};

TEST_F(PointCobrosTest, cadaFiltroPideSuPrimeraPaginaConSuConsulta) {
    backend.on("GET", kCobros, FakeResponse::json(200, pagina(Json::array())));
    auto* p = abrirLista();
    const std::pair<const char*, const char*> casos[] = {
        {"Aprobados", "page=1&estado=aprobado"},
        {"Rechazados", "page=1&estado=rechazado"},
        {"Cancelados", "page=1&estado=cancelado"},
        {"Pendientes", "page=1&estado=esperando"},
        {"Devueltos", "page=1&estado=devuelto"},
        {"Sin venta", "page=1&sin_venta=1"},
        {"Todos", "page=1"},
    };
    EXPECT_EQ(consulta(pedidos().at(0)), "page=1");
    for (const auto& [chip, esperada] : casos) {
        // Counted before the tap, so the check below demands exactly one new request per chip:
        // neither a repeated load nor a reused answer passes.
        const int antes = int(pedidos().size());
        tocar(boton(p, QString::fromUtf8(chip)));
        esperarCarga(p);
        ASSERT_EQ(pedidos().size(), antes + 1) << chip;
        EXPECT_EQ(consulta(pedidos().last()), esperada) << chip;
        EXPECT_TRUE(boton(p, QString::fromUtf8(chip))->isChecked()) << chip;
    }
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("textoVacio"))->text(), "No hay cobros para mostrar.");
}

TEST_F(PointCobrosTest, cargarMasAgregaLaPaginaSiguienteHastaLaUltima) {
    // Answers by page number alone and ignores the filter, so both the unfiltered and the
    // "Devueltos" lists start with c-1. Both envelopes say that page 2 is the last.
    backend.on("GET", kCobros, [](const FakeRequest& r) {
        const bool segunda = r.queryValue(QStringLiteral("page")) == QStringLiteral("2");
        return FakeResponse::json(200, segunda ? pagina(Json::array({cobro("c-2", 200, "aprobado")}), 2, 2)
                                               : pagina(Json::array({cobro("c-1", 100, "aprobado")}), 1, 2));
    });
    auto* p = abrirLista();
    tocar(boton(p, "Devueltos"));  // the filter goes with every page
    esperarCarga(p);
    tocar(visible(p, QStringLiteral("Cargar más")));
    esperarCarga(p);
    EXPECT_EQ(consulta(pedidos().last()), "page=2&estado=devuelto");
    // Page 2 goes below page 1. "$1.00" appears once although c-1 was loaded twice, because
    // changing the filter replaced the rows instead of adding to them.
    EXPECT_EQ(titulos(p), QStringList({"$1.00 · Aprobado", "$2.00 · Aprobado"}));
    EXPECT_FALSE(p->hayMas());
    EXPECT_EQ(visible(p, QStringLiteral("Cargar más")), nullptr);
}

TEST_F(PointCobrosTest, unaPaginaQueLlegaTardeTrasCambiarElFiltroSeDescarta) {
    // Three answers: the approved list at once, page 2 of the unfiltered list after 150 ms, and
    // its page 1 at once. The unfiltered pages claim three pages and the approved list only one,
    // so a late page that landed would show in hayMas() as well as in the rows.
    backend.on("GET", kCobros, [](const FakeRequest& r) {
        if (r.queryValue(QStringLiteral("estado")) == QStringLiteral("aprobado"))
            return FakeResponse::json(200, pagina(Json::array({cobro("nuevo", 500, "aprobado")}), 1, 1));
        if (r.queryValue(QStringLiteral("page")) == QStringLiteral("2"))
            return FakeResponse::json(200, pagina(Json::array({cobro("tarde", 900, "rechazado")}), 2, 3))
                .withDelay(150ms);
        return FakeResponse::json(200, pagina(Json::array({cobro("viejo", 100, "rechazado")}), 1, 3));
    });
    auto* p = abrirLista();
    // No wait between the two taps: the request for page 2 must still be unanswered when the
    // filter changes.
    tocar(visible(p, QStringLiteral("Cargar más")));
    tocar(boton(p, "Aprobados"));
    EXPECT_TRUE(filas(p).isEmpty());  // the old filter's charges go at once
    esperarCarga(p);
    procesarEventos(400);  // the late page has arrived meanwhile
    // The opening load, page 2 and the approved list. The discarded answer does not cause another
    // request.
    EXPECT_EQ(pedidos().size(), 3);
    EXPECT_EQ(titulos(p), QStringList({"$5.00 · Aprobado"}));
    EXPECT_FALSE(p->hayMas());
    // filtro() holds the value sent to the backend, not the chip's text.
    EXPECT_EQ(p->filtro(), QStringLiteral("aprobado"));
}

TEST_F(PointCobrosTest, unaPaginaFallidaConservaLosCobrosYOfreceReintentar) {
    // Page 2 fails each time it is asked for while page 1 works, so the retry fails too and the
    // test can look at what it requested.
    backend.on("GET", kCobros, [](const FakeRequest& r) {
        return r.queryValue(QStringLiteral("page")) == QStringLiteral("2")
                   ? FakeResponse::json(500, Json{{"message", "caído"}})
                   : FakeResponse::json(200, pagina(Json::array({cobro("c-1", 100, "aprobado")}), 1, 2));
    });
    auto* p = abrirLista();
    tocar(visible(p, QStringLiteral("Cargar más")));
    esperarCarga(p);
    // The error and the loaded rows live side by side: a failed page 2 must not empty the list.
    EXPECT_TRUE(p->conError());
    EXPECT_EQ(titulos(p), QStringList({"$1.00 · Aprobado"}));
    tocar(visible(p, QStringLiteral("Reintentar")));
    esperarCarga(p);
    EXPECT_EQ(consulta(pedidos().last()), "page=2");  // the retry asks for the page that failed

    // Nothing loaded and a failure: the text, and a retry of the first page; the pull asks for it too.
    backend.on("GET", kCobros, FakeResponse::json(500, Json::object()));
    // Changing the filter drops the loaded rows, so this failure finds the list empty and the
    // message takes the place of the rows.
    tocar(boton(p, "Cancelados"));
    esperarCarga(p);
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("textoVacio"))->text(), "No pudimos cargar los cobros.");
    tocar(visible(p, QStringLiteral("Reintentar")));
    esperarCarga(p);
    EXPECT_EQ(consulta(pedidos().last()), "page=1&estado=cancelado");
    backend.on("GET", kCobros, FakeResponse::json(200, pagina(Json::array({cobro("c-9", 900, "cancelado")}))));
    // The pull has to work from the error state as well, and its success must both fill the list
    // and clear conError().
    p->area()->refrescar();
    ASSERT_TRUE(esperarHasta([p] { return !p->area()->refrescando(); }));
    EXPECT_EQ(titulos(p), QStringList({"$9.00 · Cancelado"}));
    EXPECT_FALSE(p->conError());
}

TEST_F(PointCobrosTest, cadaFilaDiceSuEstadoSuVentaYSuPago) {
    // Charge c-1 has everything a row can say: a user, a voided sale and a payment id. The other
    // charges leave parts out, to show which lines disappear.
    Json anulada = conVenta(cobro("c-1", 125050, "aprobado"), "v-12", 12, "anulada");
    anulada["usuario"] = Json{{"name", "Luis"}};
    anulada["mp_payment_id"] = "pay-77";
    Json sinVenta = cobro("c-2", 3500, "aprobado");
    Json rechazado = cobro("c-3", 100, "rechazado");
    // Without a date the row keeps its first line as an empty string, so the sale text stays in
    // second place.
    rechazado["created_at"] = nullptr;
    Json devuelto = conVenta(cobro("c-4", 100, "devuelto"), "v-4", 4);
    // A state that none of the filter chips asks for. The row must fall back to "Pendiente" with
    // the warning colour, as the table of expected states below says.
    Json otro = cobro("c-5", 100, "en_proceso");
    backend.on(
        "GET", kCobros,
        FakeResponse::json(
            200, pagina(Json::array({anulada, sinVenta, rechazado, devuelto, otro, cobro("c-6", 100, "cancelado")}))));
    auto* p = abrirLista();
    const QList<FilaDeLista*> f = filas(p);
    ASSERT_EQ(f.size(), 6);
    // Converted to local time in the same way as the row should do it, so the expected text holds
    // in whatever time zone the test runs.
    const QString hora =
        QDateTime(QDate(2025, 3, 14), QTime(13, 5), Qt::UTC).toLocalTime().toString("dd/MM/yyyy HH:mm");
    EXPECT_EQ(f[0]->titulo(), "$1250.50 · Aprobado");
    EXPECT_EQ(f[0]->lineas(), QStringList({hora + " · Luis", "Venta #12 (anulada)", "Pago en Mercado Pago: pay-77"}));
    EXPECT_EQ(f[1]->lineas(), QStringList({hora, "Cobrado sin venta registrada"}));
    // Only an approved charge without a sale is worth a warning, since money came in with no sale
    // behind it. The rejected one below just says "Sin venta".
    EXPECT_EQ(f[1]->findChildren<QLabel*>(QStringLiteral("linea")).at(1)->property("rol"), "textoDeAdvertencia");
    EXPECT_EQ(f[2]->lineas(), QStringList({"", "Sin venta"}));
    EXPECT_EQ(f[3]->lineas().at(1), "Venta #4");

    // In the order of the rows, one entry per charge; the loop uses the same index for both, which
    // is why the size of six is asserted first.
    const std::pair<const char*, QRgb> estados[] = {
        {"Aprobado", AppColors::success},  {"Aprobado", AppColors::success},
        {"Rechazado", AppColors::error},   {"Devuelto", AppColors::pointDevuelto},
        {"Pendiente", AppColors::warning}, {"Cancelado", AppColors::pointCancelado}};
    for (int i = 0; i < f.size(); ++i) {
        EXPECT_TRUE(f[i]->titulo().endsWith(QString::fromUtf8(estados[i].first))) << i;
        EXPECT_EQ(f[i]->findChild<QLabel*>(QStringLiteral("icono"))->property("color").value<QColor>(),
                  AppColors::color(estados[i].second))
            << i;
    }

    // Without a sale a row does nothing; the voided sale still opens.
    EXPECT_FALSE(f[1]->tocable());
    QTest::mouseClick(f[1], Qt::LeftButton);
    // Still only the list in the stack: the click on the row without a sale opened nothing.
    EXPECT_EQ(nav()->depth(), 1);
    QTest::mouseClick(f[0], Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([this] { return tope<VentaDetailScreen>() != nullptr; }));
    // The id of the sale inside the charge, not the charge's own "c-1".
    EXPECT_EQ(tope<VentaDetailScreen>()->ventaId(), "v-12");
}

}  // namespace
}  // namespace ventas_test
