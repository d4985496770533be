/*
 * Builds a flat icon button from the values given and leaves its signals to the caller.
 */
#include "core/widgets/boton_de_barra.h"

#include "core/widgets/material_icon.h"

#include <QToolButton>

QToolButton* botonDeBarra(const QString& icono, const QString& texto, const char* nombre, AppTheme::Color color,
                          QWidget* tema, QWidget* parent, std::optional<int> lado) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(texto);
    b->setAccessibleName(texto);
    // The colour is looked up once, at creation, and from `tema`, which need not be the parent.
    b->setIcon(iconoMaterial(icono, AppTheme::color(tema, color)));
    if (lado) b->setIconSize(QSize(*lado, *lado));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
