// The wrapping row: where its items go when they fit on one line and when they do not.
#include "core/widgets/fila_envolvente.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace {

struct Fila {
    explicit Fila(FilaEnvolvente::Reparto reparto, std::initializer_list<QSize> tamanos) {
        capa = new FilaEnvolvente(&contenedor, 10, 4, reparto);
        for (QSize t : tamanos) {
            auto* w = new QWidget(&contenedor);
            w->setFixedSize(t);
            capa->addWidget(w);
            items << w;
        }
    }
    void colocar(int ancho) { capa->setGeometry(QRect(0, 0, ancho, capa->heightForWidth(ancho))); }

    QWidget contenedor;
    FilaEnvolvente* capa;
    QList<QWidget*> items;
};

TEST(FilaEnvolvente, aLosExtremosEnUnaLineaYUnoPorLineaCuandoNoEntran) {
    Fila f(FilaEnvolvente::Reparto::aLosExtremos, {QSize(100, 30), QSize(60, 20)});
    f.colocar(300);  // both fit: the first at the left edge, the last ending at the right one
    EXPECT_EQ(f.items[0]->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(f.items[1]->geometry(), QRect(240, 0, 60, 20));
    EXPECT_EQ(f.capa->heightForWidth(300), 30);

    f.colocar(150);  // they do not: two lines, each at the left
    EXPECT_EQ(f.items[0]->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(f.items[1]->geometry(), QRect(0, 34, 60, 20));
    EXPECT_EQ(f.capa->heightForWidth(150), 54);
}

TEST(FilaEnvolvente, alInicioLlenaCadaLineaYSaltaAntesDelQueNoEntra) {
    Fila f(FilaEnvolvente::Reparto::alInicio, {QSize(50, 20), QSize(50, 20), QSize(50, 20), QSize(50, 20)});
    f.items[2]->hide();  // hidden items take no room
    f.colocar(120);
    EXPECT_EQ(f.items[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(f.items[1]->pos(), QPoint(60, 0));
    EXPECT_EQ(f.items[3]->pos(), QPoint(0, 24));
    EXPECT_EQ(f.capa->sizeHint(), QSize(170, 20));  // everything on one line
}

}  // namespace
