// The register history: its rows (title, subtitle, difference and its colour) and its empty and failed pages.
#include "screens/caja/caja_historial_screen.h"

#include "caja_fixture.h"
#include "core/theme/app_colors.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

using namespace caja_test;

// Wraps the rows as a single, last page. `total` stays 0 whatever `data` holds, so no test here
// can lean on it.
Json pagina(Json data) { return Json{{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}; }

class CajaHistorialTest : public CajaFixture {
protected:
    // The backend's answer has to be set before this call, because the page asks for the history
    // as soon as it is shown.
    CajaHistorialScreen* abrir() {
        abrirVentana(Sesion::data(duena()));
        auto* p = empujar(new CajaHistorialScreen());
        procesarEventos();
        // The events before this wait let the page start its read; those after it let the page
        // draw the result. It ends on a failure too, which the test of the failed page uses.
        EXPECT_TRUE(esperarHasta([this] { return !c->container().read(cajaHistorialProvider).isLoading(); }));
        procesarEventos();
        return p;
    }
};

TEST_F(CajaHistorialTest, FilasDeCadaCaja) {
    // Sent in UTC and expected through toLocalTime(), so the check holds in whatever time zone the
    // tests run.
    const QDateTime cierre(QDate(2025, 3, 4), QTime(21, 5), QTimeZone::utc());
    Json conNombres = cajaJson("cerrada", std::nullopt);
    // cajaJson() gives the same id to each register, so the four rows get different ones here and
    // below.
    conNombres["id"] = "c-1";
    conNombres["diferencia"] = -1250;
    conNombres["cerrada_at"] = cierre.toString(Qt::ISODate).toStdString();
    conNombres["nombre_dispositivo"] = "Mostrador 1";
    conNombres["usuario"] = Json{{"name", "Ana Ríos"}};
    // Closed with no closing time and no names: its title must end in "-" and its subtitle shrink
    // to the initial amount, without stray separators.
    Json sobrante = cajaJson("cerrada", std::nullopt);
    sobrante["id"] = "c-2";
    sobrante["diferencia"] = 300;
    // Closed with no difference at all: shown as "$0.00" in the success colour, the same as an
    // exact closing.
    Json sinDiferencia = cajaJson("cerrada", std::nullopt);
    sinDiferencia["id"] = "c-3";
    Json abierta = cajaJson("abierta", std::nullopt);
    abierta["id"] = "c-4";
    backend.on("GET", "/caja/historial",
               FakeResponse::json(200, pagina(Json::array({conNombres, sobrante, sinDiferencia, abierta}))));
    auto* p = abrir();

    struct Fila {
        QString titulo, subtitulo;
        std::optional<QString> diferencia;  // none: the open register's dot
        QRgb color;
    };
    // In the order of the answer. -1250 cents read "$-12.50", with the sign after the currency
    // mark, in the error colour; a surplus of 300 reads "$3.00" as a warning. The open register
    // has no difference, only its dot.
    const Fila esperadas[] = {
        {QStringLiteral("Cerrada — ") + cierre.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
         QStringLiteral("Mostrador 1 · Ana Ríos · Inicial: $1000.00"), QStringLiteral("$-12.50"), AppColors::error},
        {QStringLiteral("Cerrada — -"), QStringLiteral("Inicial: $1000.00"), QStringLiteral("$3.00"),
         AppColors::warning},
        {QStringLiteral("Cerrada — -"), QStringLiteral("Inicial: $1000.00"), QStringLiteral("$0.00"),
         AppColors::success},
        {QStringLiteral("Abierta"), QStringLiteral("Inicial: $1000.00"), std::nullopt, AppColors::success},
    };
    const auto filas = p->filas();
    ASSERT_EQ(filas.size(), 4);
    for (qsizetype i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        const Fila& e = esperadas[i];
        EXPECT_EQ(filas[i]->titulo()->text(), e.titulo);
        EXPECT_EQ(filas[i]->subtitulo()->text(), e.subtitulo);
        // A row carries either the difference or the dot, never both, so each branch also checks
        // that the other one is absent.
        if (e.diferencia) {
            ASSERT_TRUE(filas[i]->diferencia());
            EXPECT_EQ(filas[i]->diferencia()->text(), *e.diferencia);
            EXPECT_EQ(colorDeTexto(filas[i]->diferencia()), rgb(e.color));
            EXPECT_FALSE(filas[i]->punto());
        } else {
            EXPECT_FALSE(filas[i]->diferencia());
            ASSERT_TRUE(filas[i]->punto());
            // The dot has no text to take a palette colour from, so its colour is read from its
            // "color" property.
            EXPECT_EQ(filas[i]->punto()->property("color").value<QColor>(), rgb(e.color));
        }
    }
}

TEST_F(CajaHistorialTest, VaciaYFallidaSeRecarganConUnTiron) {
    int pedidos = 0;
    // The answer depends on how many requests came before: the first fails, the second brings no
    // rows and the third brings one. The page thus goes from error to empty to filled in one test.
    backend.on("GET", "/caja/historial", [&](const testing_support::FakeRequest&) {
        ++pedidos;
        if (pedidos == 1) return FakeResponse::json(500, Json{{"message", "caído"}});
        if (pedidos == 2) return FakeResponse::json(200, pagina(Json::array()));
        return FakeResponse::json(200, pagina(Json::array({cajaJson("abierta", std::nullopt)})));
    });
    auto* p = abrir();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(p->panel()->textoDeError(), QStringLiteral("No pudimos cargar el historial."));

    // Pulls through the page's own area, as a person would, and waits until the area itself says
    // the refresh ended.
    const auto tirar = [&] {
        p->area()->refrescar();
        EXPECT_TRUE(esperarHasta([&] { return !p->area()->refrescando(); }));
        procesarEventos();
    };
    tirar();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    // This pointer is used again after the next pull: the empty notice must be hidden then, not
    // deleted.
    auto* vacio = p->findChild<EstadoVacio*>(QStringLiteral("vacio"));
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->isVisible());
    EXPECT_EQ(vacio->titulo()->text(), QStringLiteral("Todavía no hay cajas registradas."));

    tirar();
    EXPECT_EQ(p->filas().size(), 1);
    EXPECT_FALSE(vacio->isVisible());
    // One request for the first load and one for each pull; a retry behind the page's back would
    // also shift the answers above.
    EXPECT_EQ(pedidos, 3);
}

}  // namespace
