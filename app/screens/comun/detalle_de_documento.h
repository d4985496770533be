#pragma once
// What the detail pages of a document are made of (a sale, a purchase, a delivery note), which are built as every
// detail page is (PaginaDeDetalle, pagina_de_detalle.h): the title row, the wrapped texts, one row per line (the
// article, its quantity and unit price under it, the subtotal at the end), the block of the article lines, the
// subtotal and discount rows and the total row.
#include "core/formato/dinero.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"

#include <QList>
#include <QString>
#include <QVBoxLayout>

class QFont;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace detalle_de_documento {

// How a document writes its rows. By default the plain amounts of lists ("$12.50") in texts that wrap (a sale, a
// purchase, a delivery note); a quote, which the customer reads too, lets its texts be selected and copied, writes
// "$ 1.234,50" and its subtotals in the strong reading text.
struct Escritura {
    bool seleccionable = false;
    QString (*monto)(qint64 centavos) = pesosPlano;
    Texto estiloDelMonto = Texto::lectura;
};

// The document's content: a column with 6 between its rows; `col` is its layout.
QWidget* contenido(QVBoxLayout*& col);

// The title row: the title (named `nombre`) and, on a voided document, the "Anulada" chip beside it.
QHBoxLayout* filaDeTitulo(const QString& titulo, const char* nombre, bool anulada);

// A text that wraps at the column's width, named `nombre`; one the person can select where `seleccionable`.
QLabel* texto(const QString& texto, Texto estilo, AppTheme::Rol rol, const char* nombre, bool seleccionable = false);

// A row named `nombre`: "titulo" with "subtitulo" under it (none when empty) and the amount at the end.
QWidget* fila(const char* nombre, const QString& titulo, const QString& subtitulo, const QString& monto,
              const char* nombreDelMonto = "monto", const Escritura& escritura = {});

// A line: "titulo" (the article), "subtitulo" ("3 x $10.00") and "subtotal", in a row named `nombre`.
QWidget* linea(const char* nombre, const QString& descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal,
               const Escritura& escritura = {});

// A row of the totals named `nombre`: "etiqueta" at the left and "monto" at the right, each in its font.
QWidget* filaDeTotales(const char* nombre, const QString& etiqueta, const QString& monto, const QFont& fuenteEtiqueta,
                       const QFont& fuenteMonto, AppTheme::Rol rolEtiqueta = AppTheme::Rol::textoPrincipal);

// Above the total of a document with a discount: "Subtotal" ("filaSubtotal") and "Descuento" with "- " before the
// amount ("filaDescuento"), muted, in the reading text.
void filasDeDescuento(QVBoxLayout* col, qint64 subtotal, qint64 descuento, const Escritura& escritura = {});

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
