/*
 * Builds the visual pieces of a document's detail: the title row, the item lines, the discount
 * rows and the total. The functions keep no state between calls. Some return a new widget or
 * layout without a parent, which the caller must place, and others append straight to the column
 * they are given, so the order of calls is the order on screen. `Escritura` carries the choices
 * that vary between documents, such as how amounts are written and whether text can be selected.
 */
#include "screens/comun/detalle_de_documento.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace detalle_de_documento {

using R = AppTheme::Rol;

// `col` is an output: it is overwritten with the layout of the returned widget, and the caller
// fills the content through it.
QWidget* contenido(QVBoxLayout*& col) {
    auto* w = new QWidget;
    col = columnaSinMargenes(w, 6);
    return w;
}

// Returns a bare layout whose labels have no parent yet; they get one when the caller adds the row
// to a widget's layout.
QHBoxLayout* filaDeTitulo(const QString& titulo, const char* nombre, bool anulada) {
    auto* fila = new QHBoxLayout;
    fila->setSpacing(Espacio::m);
    fila->addWidget(etiquetaDeTema(titulo, AppFonts::estilo(Texto::tituloFuerte), R::titulo, nullptr, nombre));
    if (anulada)
        fila->addWidget(etiquetaDeTema(QStringLiteral("Anulada"), AppFonts::estilo(Texto::detalleFuerte),
                                       R::chipAnulada, nullptr, "chipAnulada"),
                        0, Qt::AlignVCenter);
    fila->addStretch(1);
    return fila;
}

// Long texts wrap instead of widening the page. Selection is by mouse only, and when it is off the
// label keeps its default interaction.
QLabel* texto(const QString& t, Texto estilo, R rol, const char* nombre, bool seleccionable) {
    QLabel* l = etiquetaDeTema(t, AppFonts::estilo(estilo), rol, nullptr, nombre);
    l->setWordWrap(true);
    if (seleccionable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QWidget* fila(const char* nombre, const QString& titulo, const QString& subtitulo, const QString& monto,
              const char* nombreDelMonto, const Escritura& escritura) {
    auto* fila = new QWidget;
    fila->setObjectName(QString::fromLatin1(nombre));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    h->setSpacing(Espacio::l);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    const bool sel = escritura.seleccionable;
    textos->addWidget(texto(titulo, Texto::lectura, R::textoPrincipal, "titulo", sel));
    // An empty subtitle adds no label, so the row does not keep a blank second line.
    if (!subtitulo.isEmpty()) textos->addWidget(texto(subtitulo, Texto::detalle, R::textoSecundario, "subtitulo", sel));
    // The texts take the spare width and wrap within it, while the amount keeps its natural width
    // at the end.
    h->addLayout(textos, 1);
    h->addWidget(
        etiquetaDeTema(monto, AppFonts::estilo(escritura.estiloDelMonto), R::textoPrincipal, nullptr, nombreDelMonto));
    return fila;
}

// For a quantity of 3 and a unit price of 500, the second line is "3 x " followed by
// escritura.monto(500). The subtotal is shown as received, not multiplied here.
QWidget* linea(const char* nombre, const QString& descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal,
               const Escritura& escritura) {
    const QString detalle = QString::number(cantidad) + QStringLiteral(" x ") + escritura.monto(precioUnitario);
    return fila(nombre, descripcion, detalle, escritura.monto(subtotal), "subtotal", escritura);
}

QWidget* filaDeTotales(const char* nombre, const QString& etiqueta, const QString& monto, const QFont& fuenteEtiqueta,
                       const QFont& fuenteMonto, R rolEtiqueta) {
    auto* fila = new QWidget;
    fila->setObjectName(QString::fromLatin1(nombre));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::xs, 0, Espacio::xs);
    h->addWidget(etiquetaDeTema(etiqueta, fuenteEtiqueta, rolEtiqueta, nullptr, "etiqueta"), 1);
    h->addWidget(etiquetaDeTema(monto, fuenteMonto, R::textoPrincipal, nullptr, "monto"));
    return fila;
}

// `descuento` is expected as a positive amount, since the minus sign is added as text: 200 becomes
// "- " followed by escritura.monto(200). Both rows are added even for 0, so the caller decides
// whether a discount is shown.
void filasDeDescuento(QVBoxLayout* col, qint64 subtotal, qint64 descuento, const Escritura& escritura) {
    const QFont f = AppFonts::estilo(Texto::lectura);
    const QString menos = QStringLiteral("- ") + escritura.monto(descuento);
    const QString antes = escritura.monto(subtotal);
    col->addWidget(filaDeTotales("filaSubtotal", QStringLiteral("Subtotal"), antes, f, f, R::textoSecundario));
    col->addWidget(filaDeTotales("filaDescuento", QStringLiteral("Descuento"), menos, f, f, R::textoSecundario));
}

// The total is written with pesosPlano, whatever `Escritura` the other rows use.
QWidget* filaTotal(qint64 total, Texto estiloMonto) {
    return filaDeTotales("filaTotal", QStringLiteral("Total"), pesosPlano(total), AppFonts::estilo(Texto::subtitulo),
                         AppFonts::estilo(estiloMonto));
}

void encabezadoDeArticulos(QVBoxLayout* col) {
    col->addSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(texto(QStringLiteral("Artículos"), Texto::encabezado, R::titulo, "tituloArticulos"));
}

// Appends at the end of the column, so it must be called after the last item line. `total` comes
// from the caller and is not added up from the lines.
void pieDeArticulos(QVBoxLayout* col, qint64 total, Texto estiloMonto) {
    col->addSpacing(Espacio::s);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(filaTotal(total, estiloMonto));
}

}  // namespace detalle_de_documento
