// The bell: its badge and tooltip from the notices, its freshness (the 180 s timer and the return to the
// foreground) and the page it opens.
#include "screens/comun/marco/notificaciones_boton.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_colors.h"
#include "screens/notificaciones/avisos_fixture.h"
#include "screens/notificaciones/notificaciones_screen.h"

#include <QVBoxLayout>

namespace avisos_test {
namespace {

using namespace std::chrono_literals;

class Campana : public AvisosTest {
protected:
    // A page holding only the bell, as the only page of the window.
    NotificacionesBoton* ponerCampana() {
        auto* pagina = new QWidget;
        auto* boton = new NotificacionesBoton(pagina);
        (new QVBoxLayout(pagina))->addWidget(boton);
        abrir(pagina);
        return boton;
    }
};

TEST_F(Campana, laInsigniaCuentaYSeTineDeErrorCuandoHayUnaAlerta) {
    struct Caso {
        qint64 total;
        QList<NotificacionModel> data;
        bool visible;
        const char* texto;
        QRgb color;
        const char* tooltip;
    };
    const QList<NotificacionModel> avisos = {aviso("stock"), aviso("point"), aviso("presupuesto")};
    const QList<NotificacionModel> unaAlerta = {aviso("stock"), aviso("point", "alerta"), aviso("presupuesto")};
    for (const Caso& caso : {
             Caso{0, {}, false, "", AppColors::callToAction, "Notificaciones"},
             Caso{1, {aviso("stock")}, true, "1", AppColors::callToAction, "Notificaciones (1)"},
             Caso{99, avisos, true, "99", AppColors::callToAction, "Notificaciones (99)"},
             Caso{100, avisos, true, "99+", AppColors::callToAction, "Notificaciones (100)"},
             // The total counts more notices than the list holds: the colour follows the list.
             Caso{12, unaAlerta, true, "12", AppColors::error, "Notificaciones (12)"},
         }) {
        SCOPED_TRACE(caso.total);
        fuente->avisos = NotificacionesModel{caso.total, caso.data};
        c->invalidate(notificacionesProvider);
        auto* boton = ponerCampana();
        EXPECT_EQ(boton->insigniaVisible(), caso.visible);
        EXPECT_EQ(boton->textoDeInsignia(), QString::fromUtf8(caso.texto));
        if (caso.visible) EXPECT_EQ(boton->colorDeInsignia(), AppColors::color(caso.color));
        EXPECT_EQ(boton->toolTip(), QString::fromUtf8(caso.tooltip));
    }
}

TEST_F(Campana, unaLecturaFallidaNoDejaLaInsigniaAnterior) {
    fuente->avisos = NotificacionesModel{3, {aviso("stock")}};
    auto* boton = ponerCampana();
    ASSERT_TRUE(boton->insigniaVisible());
    fuente->falloDeAvisos = QStringLiteral("caído");
    c->invalidate(notificacionesProvider);
    procesarEventos(5);
    EXPECT_FALSE(boton->insigniaVisible());
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Notificaciones"));
}

TEST_F(Campana, recargaCada180SegundosYAlVolverAlFrente) {
    auto* boton = ponerCampana();
    ASSERT_EQ(fuente->lecturasDeAvisos, 1);

    timers->avanzar(179s);
    procesarEventos(5);
    EXPECT_EQ(fuente->lecturasDeAvisos, 1);
    fuente->avisos = NotificacionesModel{3, {aviso("stock", "alerta")}};
    timers->avanzar(1s);
    procesarEventos(5);
    EXPECT_EQ(fuente->lecturasDeAvisos, 2);
    EXPECT_EQ(boton->textoDeInsignia(), QStringLiteral("3"));

    ciclo->resume();  // at once, not at the next tick
    procesarEventos(5);
    EXPECT_EQ(fuente->lecturasDeAvisos, 3);
    timers->avanzar(180s);
    procesarEventos(5);
    EXPECT_EQ(fuente->lecturasDeAvisos, 4);

    // Gone with its bar: no timer left, and a later resume reloads nothing.
    delete boton;
    EXPECT_EQ(timers->pendientes(), 0u);
    ciclo->resume();
    timers->avanzar(360s);
    procesarEventos(5);
    EXPECT_EQ(fuente->lecturasDeAvisos, 4);
}

TEST_F(Campana, alPulsarlaAbreLasNotificacionesYLaFlechaVuelve) {
    auto* boton = ponerCampana();
    tocar(boton);
    auto* pagina = tope<NotificacionesScreen>();
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(nav()->depth(), 2);

    ASSERT_TRUE(pagina->barra()->botonVolver()->isVisible());
    tocar(pagina->barra()->botonVolver());
    EXPECT_EQ(nav()->depth(), 1);
}

}  // namespace
}  // namespace avisos_test
