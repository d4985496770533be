/*
 * Builds a row of line, "o" and line, in which the two lines share the leftover width and the text
 * keeps its own.
 */
#include "screens/login/login_divider.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QFrame* linea(QWidget* parent) {
    auto* l = new QFrame(parent);
    l->setFixedHeight(1);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTheme::aplicarRol(l, AppTheme::Rol::divisorDeIngreso);
    return l;
}
}  // namespace

LoginDivider::LoginDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoginDivider"));
    auto* fila = filaSinMargenes(this, Espacio::m);
    // Both lines have stretch 1 and the text 0: with 300 left beside the text and the gaps, each
    // line gets 150.
    fila->addWidget(linea(this), 1, Qt::AlignVCenter);
    fila->addWidget(
        etiquetaDeTema(QStringLiteral("o"), AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, this), 0,
        Qt::AlignVCenter);
    fila->addWidget(linea(this), 1, Qt::AlignVCenter);
}
