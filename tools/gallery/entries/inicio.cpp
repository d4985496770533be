// The first page until the start-up sequence provides its own.
#include "gallery.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

GALLERY_ENTRY("inicio", ventana) {
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    auto* t = new QLabel(QStringLiteral("Morvantel"));
    t->setFont(AppFonts::font(32, 700));
    AppTheme::aplicarRol(t, AppTheme::Rol::titulo);
    col->addWidget(t, 0, Qt::AlignCenter);
    return pagina;
}
