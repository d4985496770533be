// The first page until the start-up sequence provides its own.
#include "gallery.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QLabel>
#include <QVBoxLayout>

GALLERY_ENTRY("inicio", ventana) {
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    auto* t = new QLabel(QStringLiteral("Morvantel"));
    t->setFont(AppFonts::font(32, 700));
    t->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(AppColors::darkText).name()));
    col->addWidget(t, 0, Qt::AlignCenter);
    return pagina;
}
