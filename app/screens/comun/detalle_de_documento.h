#pragma once
// The pieces of the detail pages of a document made of article lines (a purchase, a delivery note): the centred
// scrolling column the content is put in, the wrapped texts, one row per line (the article, its quantity and unit
// price under it, the subtotal at the end) and the total row.
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace detalle_de_documento {

// A column at most `anchoMaximo` wide, centred in the returned canvas (to put in a scroll area) with `margen`
// around it; `columna` is its layout, holding only a stretch: the content goes in front of it.
QWidget* lienzo(int anchoMaximo, int margen, QVBoxLayout*& columna);

// Puts `nuevo` where `actual` was in `columna` (at its top the first time) and deletes the old content.
void reemplazar(QVBoxLayout* columna, QWidget*& actual, QWidget* nuevo);

// A text that wraps at the column's width, named `nombre`.
QLabel* texto(const QString& texto, Texto estilo, AppTheme::Rol rol, const char* nombre);

// A line: "titulo" (the article), "subtitulo" ("3 x $10.00") and "subtotal", in a row named `nombre`.
QWidget* linea(const char* nombre, const QString& descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal);

// "Total" ("etiqueta") and the amount ("monto"), in a row named "filaTotal"; the amount in `estiloMonto`.
QWidget* filaTotal(qint64 total, Texto estiloMonto = Texto::subtitulo);

}  // namespace detalle_de_documento
