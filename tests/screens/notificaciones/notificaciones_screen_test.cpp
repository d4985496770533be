// The notifications page: a card per notice with its level's colour and its kind's icon and page, the
// empty state, the way to the low-stock report, and the pull that reloads the notices.
#include "screens/notificaciones/notificaciones_screen.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_colors.h"
#include "core/widgets/area_refrescable.h"
#include "screens/notificaciones/avisos_fixture.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/ventas/point_cobros_screen.h"

#include <QLabel>
#include <QPushButton>

namespace avisos_test {
namespace {

// Fills the scripted source, opens the page, and checks the cards it built and where a tap leads.
// A test sets fuente before abrirPagina, because the provider copies the notices when it is read;
// a later change shows up only after a pull. Instances of this template have one plain function
// type, which lets the table of cases store the expected page class as a pointer.
template <typename T>
bool es(QWidget* w) {
    return qobject_cast<T*>(w) != nullptr;
}

class Notificaciones : public AvisosTest {
protected:
    NotificacionesScreen* abrirPagina() { return abrir(new NotificacionesScreen()); }
    static QString texto(const QWidget* en, const char* nombre) {
        const auto* l = en->findChild<QLabel*>(QString::fromLatin1(nombre));
        // A missing label gives a marker text instead of an empty one, so a check for an empty
        // detail passes only if the label exists.
        return l ? l->text() : QStringLiteral("<sin %1>").arg(QString::fromLatin1(nombre));
    }
};

TEST_F(Notificaciones, cadaTarjetaTieneElColorDeSuNivelYAbreLaPaginaDeSuTipo) {
    struct Caso {
        NotificacionModel aviso;
        QRgb color;
        const char* icono;
        bool (*abre)(QWidget*);  // null: the tap opens nothing
    };
    // aviso() fills in the level "aviso" by default, so the empty level has to be set afterwards.
    NotificacionModel sinNivel = aviso("stock");
    sinNivel.nivel = QStringLiteral("");  // whatever is not "alerta" reads as a plain notice
    // For stock the level changes the icon as well as the colour. A kind the page does not know,
    // such as "vacunas", still gets a card with the general icon, but its tap leads nowhere.
    const QList<Caso> casos = {
        {aviso("stock", "alerta"), AppColors::error, "remove_shopping_cart", &es<StockFaltanteScreen>},
        {aviso("stock"), AppColors::warning, "inventory_2", &es<StockFaltanteScreen>},
        {sinNivel, AppColors::warning, "inventory_2", &es<StockFaltanteScreen>},
        {aviso("point", "alerta"), AppColors::error, "point_of_sale", &es<PointCobrosScreen>},
        {aviso("presupuesto"), AppColors::warning, "request_quote", &es<PresupuestosListScreen>},
        {aviso("vacunas", "alerta"), AppColors::error, "notifications", nullptr},
    };
    // The loop variable hides the fixture's container of the same name within this statement.
    for (const Caso& c : casos) fuente->avisos.data << c.aviso;
    fuente->avisos.total = casos.size();
    auto* pagina = abrirPagina();

    const auto tarjetas = pagina->tarjetas();
    // Stops the test here on a mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(tarjetas.size(), casos.size());
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso& caso = casos[i];
        SCOPED_TRACE(caso.aviso.tipo.toStdString() + " " + caso.aviso.nivel.toStdString());
        auto* t = tarjetas[i];
        EXPECT_EQ(t->notificacion(), caso.aviso);  // in the order received
        EXPECT_EQ(t->color(), AppColors::color(caso.color));
        EXPECT_EQ(t->icono(), QString::fromLatin1(caso.icono));
        EXPECT_EQ(texto(t, "titulo"), caso.aviso.titulo);
        EXPECT_EQ(texto(t, "detalle"), QString());
        // The page alone is depth 1, so a tap that opens something gives 2.
        tocar(t);
        if (caso.abre) {
            EXPECT_EQ(nav()->depth(), 2);
            EXPECT_TRUE(caso.abre(nav()->top()));
            // Back to depth 1 before the next card: otherwise the depths would add up and the next
            // tap would go to a covered page.
            nav()->pop();
            procesarEventos(5);
        } else {
            EXPECT_EQ(nav()->depth(), 1);
        }
    }
}

// A failed read must not look like an empty list: the empty-state widget is absent altogether, and
// the error is shown in its place.
TEST_F(Notificaciones, avisosQueNoSeLeyeronNoSonTodoEnOrden) {
    fuente->falloDeAvisos = QStringLiteral("caído");
    auto* pagina = abrirPagina();
    EXPECT_EQ(pagina->findChild<QWidget*>(QStringLiteral("vacio")), nullptr);
    auto* fallo = pagina->findChild<QWidget*>(QStringLiteral("paginaDeError"));
    ASSERT_NE(fallo, nullptr);
    EXPECT_TRUE(fallo->isVisible());
    EXPECT_EQ(texto(fallo, "textoDeError"), QStringLiteral("No pudimos cargar los avisos."));
}

TEST_F(Notificaciones, sinAvisosTodoEnOrdenYSiempreElInformeAlFinal) {
    // Same as the source's initial state, spelled out because the test depends on it.
    fuente->avisos = NotificacionesModel{};
    auto* pagina = abrirPagina();
    EXPECT_EQ(pagina->barra()->titulo(), QStringLiteral("Notificaciones"));
    EXPECT_TRUE(pagina->tarjetas().isEmpty());
    auto* vacio = pagina->findChild<QWidget*>(QStringLiteral("vacio"));
    ASSERT_NE(vacio, nullptr);
    EXPECT_TRUE(vacio->isVisible());
    EXPECT_EQ(texto(vacio, "titulo"), QStringLiteral("Todo en orden"));
    EXPECT_EQ(texto(vacio, "texto"), QStringLiteral("No hay productos en el stock mínimo ni cobros pendientes."));

    // The way to the report stays on screen even when there are no notices. The visibility is
    // asserted first because the tap needs it.
    ASSERT_TRUE(pagina->botonInforme()->isVisible());
    EXPECT_EQ(pagina->botonInforme()->text(), QStringLiteral("Ver informe de stock faltante"));
    tocar(pagina->botonInforme());
    EXPECT_NE(tope<StockFaltanteScreen>(), nullptr);
}

TEST_F(Notificaciones, tirarHaciaAbajoRecargaYMuestraLosAvisosNuevos) {
    // The total comes first, then the notices.
    fuente->avisos = NotificacionesModel{1, {aviso("stock", "aviso", "Quedan 2 de Alimento")}};
    auto* pagina = abrirPagina();
    ASSERT_EQ(pagina->tarjetas().size(), 1);
    EXPECT_EQ(texto(pagina->tarjetas()[0], "detalle"), QStringLiteral("Quedan 2 de Alimento"));

    // Does not touch the open page, which holds its own copy, until the pull reads the source
    // again.
    fuente->avisos = NotificacionesModel{2, {aviso("point"), aviso("presupuesto")}};
    pagina->area()->refrescar();
    ASSERT_TRUE(esperarHasta([&] { return !pagina->area()->refrescando(); }));
    // One read from the opening and one from the pull. The fixture turns retries off, so the count
    // is exact.
    EXPECT_EQ(fuente->lecturasDeAvisos, 2);
    ASSERT_EQ(pagina->tarjetas().size(), 2);
    // The old stock notice is gone: the new list replaces the cards and is not appended to them.
    EXPECT_EQ(pagina->tarjetas()[0]->notificacion().tipo, QStringLiteral("point"));
}

}  // namespace
}  // namespace avisos_test
