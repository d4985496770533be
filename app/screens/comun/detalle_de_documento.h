#pragma once
// What the detail pages of a document are made of (a sale, a purchase, a delivery note), which are built as every
// detail page is (PaginaDeDetalle, pagina_de_detalle.h): the title row, the wrapped texts, one row per line (the
// article, its quantity and unit price under it, the subtotal at the end), the block of the article lines and the
// total row.
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"

#include <QList>
#include <QString>
#include <QVBoxLayout>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace detalle_de_documento {

// The document's content: a column with 6 between its rows; `col` is its layout.
QWidget* contenido(QVBoxLayout*& col);

// The title row: the title (named `nombre`) and, on a voided document, the "Anulada" chip beside it.
QHBoxLayout* filaDeTitulo(const QString& titulo, const char* nombre, bool anulada);

// A text that wraps at the column's width, named `nombre`.
QLabel* texto(const QString& texto, Texto estilo, AppTheme::Rol rol, const char* nombre);

// A row named `nombre`: "titulo" with "subtitulo" under it (none when empty) and the amount at the end.
QWidget* fila(const char* nombre, const QString& titulo, const QString& subtitulo, const QString& monto,
              const char* nombreDelMonto = "monto");

// A line: "titulo" (the article), "subtitulo" ("3 x $10.00") and "subtotal", in a row named `nombre`.
QWidget* linea(const char* nombre, const QString& descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal);

// "Total" ("etiqueta") and the amount ("monto"), in a row named "filaTotal"; the amount in `estiloMonto`.
QWidget* filaTotal(qint64 total, Texto estiloMonto = Texto::subtitulo);

// Under a divider, "Artículos" and one line (named `nombre`) per item, then the total under another divider. An
// item has the article's description, the quantity, the unit price and the subtotal.
void encabezadoDeArticulos(QVBoxLayout* col);
void pieDeArticulos(QVBoxLayout* col, qint64 total, Texto estiloMonto);
template <typename Item>
void agregarArticulos(QVBoxLayout* col, const char* nombre, const QList<Item>& items, qint64 total,
                      Texto estiloMonto = Texto::subtitulo) {
    encabezadoDeArticulos(col);
    for (const Item& item : items)
        col->addWidget(linea(nombre, item.articuloDescripcion, item.cantidad, item.precioUnitario, item.subtotal));
    pieDeArticulos(col, total, estiloMonto);
}

}  // namespace detalle_de_documento
