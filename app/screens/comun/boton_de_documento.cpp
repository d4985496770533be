/*
 * Builds the push button for a document action, taking both its look and its icon colour from the
 * `variante` string.
 */
#include "screens/comun/boton_de_documento.h"

#include "core/theme/app_theme.h"
#include "core/widgets/material_icon.h"

#include <QPushButton>

namespace {
constexpr int kIcono = 18;
}  // namespace

QPushButton* botonDeDocumento(const QString& texto, const QString& icono, const char* variante, const char* nombre,
                              QWidget* padre) {
    using C = AppTheme::Color;
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setCursor(Qt::PointingHandCursor);
    const bool relleno = qstrcmp(variante, "relleno") == 0;
    // Only "tonal" is a theme role; any other string goes unchecked into the "variante" property.
    if (qstrcmp(variante, "tonal") == 0)
        AppTheme::aplicarRol(b, AppTheme::Rol::facturaBotonTonal);
    else
        b->setProperty("variante", QString::fromLatin1(variante));
    // Only "relleno" takes sobrePrimario; every other variant, "tonal" included, gets primario.
    b->setIcon(iconoMaterial(icono, AppTheme::color(b, relleno ? C::sobrePrimario : C::primario), kIcono));
    b->setIconSize(QSize(kIcono, kIcono));
    return b;
}
