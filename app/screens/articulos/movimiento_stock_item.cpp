/*
 * Lays out one stock movement as an icon beside two wrapped texts. The texts are composed once, in
 * the constructor, by two static functions that need no widget; the icon depends on the theme as
 * well, so pintarIcono draws it at construction and again when the palette or the parent changes.
 */
#include "screens/articulos/movimiento_stock_item.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kIconoMovimiento = 24;
const QString kSeparadorMovimiento = QStringLiteral(" · ");

}  // namespace

MovimientoStockItem::MovimientoStockItem(MovimientoStockModel movimiento, QWidget* parent)
    : QWidget(parent), m_movimiento(std::move(movimiento)) {
    setObjectName(QStringLiteral("MovimientoStockItem"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::l, Espacio::s, Espacio::l, Espacio::s);
    fila->setSpacing(Espacio::l);
    m_icono = new QLabel(this);
    m_icono->setObjectName(QStringLiteral("icono"));
    m_icono->setFixedSize(kIconoMovimiento, kIconoMovimiento);
    pintarIcono();
    fila->addWidget(m_icono, 0, Qt::AlignVCenter);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    // The class name is needed here: the local label already hides the static function of the same
    // name inside its own initializer.
    QLabel* titulo = etiquetaDeTema(MovimientoStockItem::titulo(m_movimiento), AppFonts::estilo(Texto::destacado),
                                    AppTheme::Rol::textoPrincipal, this, "titulo");
    titulo->setWordWrap(true);
    textos->addWidget(titulo);
    QLabel* subtitulo = etiquetaDeTema(MovimientoStockItem::subtitulo(m_movimiento), AppFonts::estilo(Texto::cuerpo),
                                       AppTheme::Rol::textoSecundario, this, "subtitulo");
    subtitulo->setWordWrap(true);
    textos->addWidget(subtitulo);
    fila->addLayout(textos, 1);
}

// A quantity of 0 is no entry, so it takes the upward arrow, and pintarIcono gives it the error
// colour.
QString MovimientoStockItem::icono() const {
    return esEntrada() ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward");
}

void MovimientoStockItem::pintarIcono() {
    const QColor color = AppTheme::color(this, esEntrada() ? AppTheme::Color::exito : AppTheme::Color::error);
    // A pixmap tells neither its glyph nor its colour, so both are left on the label as
    // properties.
    m_icono->setProperty("icono", icono());
    m_icono->setProperty("color", color);
    m_icono->setPixmap(pixmapMaterial(icono(), color, kIconoMovimiento, devicePixelRatioF()));
}

// The theme in force may change when the row joins a dark page.
void MovimientoStockItem::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Setting the label's pixmap raises neither of these events on the row, so the redraw does not
    // call itself again.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange) pintarIcono();
}

QString MovimientoStockItem::titulo(const MovimientoStockModel& m) {
    // Only the plus is added by hand, since QString::number already writes the minus of a negative
    // quantity.
    return (m.cantidad > 0 ? QStringLiteral("+") : QString()) + QString::number(m.cantidad) + kSeparadorMovimiento +
           m.motivo;
}

QString MovimientoStockItem::subtitulo(const MovimientoStockModel& m) {
    QStringList partes{m.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))};
    // The name and the note are each optional, and an empty one counts as absent; otherwise the
    // join would leave two separators in a row.
    if (m.usuarioNombre && !m.usuarioNombre->isEmpty()) partes << *m.usuarioNombre;
    if (m.nota && !m.nota->isEmpty()) partes << *m.nota;
    return partes.join(kSeparadorMovimiento);
}
