/*
 * Paints one quote row straight onto the view's painter and passes on its taps. Painting goes from
 * the index to the quote through PresupuestosListModel::presupuestoDe, then lays out the right
 * column first, because its width decides how much room the left texts get. The rows share one set
 * of fonts and metrics. titulo() is also what the list model answers as display text, so the
 * painted name and the reported one agree.
 */
#include "screens/presupuestos/presupuesto_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"
#include "screens/presupuestos/presupuestos_list_model.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

using C = AppTheme::Color;

// The fonts of a row, made once: a row is painted many times while the list scrolls.
struct FuentesDePresupuesto {
    QFont titulo = AppFonts::estilo(Texto::destacado);
    QFont subtitulo = AppFonts::estilo(Texto::cuerpo);
    QFont total = AppFonts::estilo(Texto::destacadoFuerte);
    // Built from the fonts above: members are initialised in declaration order, so the metrics
    // must stay below them.
    QFontMetrics mTitulo{titulo};
    QFontMetrics mSubtitulo{subtitulo};
    QFontMetrics mTotal{total};
};
// Made on the first call rather than at load time, since fonts need the QGuiApplication to exist.
const FuentesDePresupuesto& fuentesDePresupuesto() {
    static const FuentesDePresupuesto f;
    return f;
}

}  // namespace

PresupuestoListItem::PresupuestoListItem(AlTocar onTap, QObject* parent)
    : QStyledItemDelegate(parent), m_onTap(std::move(onTap)) {}

QString PresupuestoListItem::titulo(const PresupuestoModel& p) {
    return QStringLiteral("Presupuesto #") + QString::number(p.numero);
}

QString PresupuestoListItem::subtitulo(const PresupuestoModel& p) {
    QString texto = p.createdAt ? p.createdAt->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
    if (p.clienteNombre && !p.clienteNombre->isEmpty()) texto += QStringLiteral(" · ") + *p.clienteNombre;
    return texto;
}

void PresupuestoListItem::tocar(const PresupuestoModel& p) const {
    if (m_onTap) m_onTap(p);
}

// The height does not depend on the index, so no quote is looked up to measure a row.
QSize PresupuestoListItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kAlto};
}

void PresupuestoListItem::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PresupuestoModel* fila = PresupuestosListModel::presupuestoDe(index);
    // Without a quote nothing is painted; leaving before save() keeps save() and restore() paired.
    if (!fila) return;
    const PresupuestoModel& q = *fila;
    const AppTheme& tema = AppTheme::de(option.widget);
    const FuentesDePresupuesto& f = fuentesDePresupuesto();
    const QRect r = option.rect;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) p->fillRect(r, tema.color(C::titulo, 0.04));

    // At the right: the total, and the chip 2 pixels under it, both right-aligned.
    const QString total = pesosDeCentavos(q.total);
    const QString estado = q.etiquetaEstado();
    const QSize chip = EstadoPresupuestoChip::tamano(estado, true);
    // The wider of the total and the chip sets the column, so the left texts stop short of both.
    const int anchoDerecha = std::max(f.mTotal.horizontalAdvance(total), chip.width());
    const int altoDerecha = f.mTotal.height() + Espacio::fino + chip.height();
    // One past the last pixel of the column, because QRect::right() is left + width - 1: a row at
    // 0 with width 360 has right() 359, and this becomes 360 - Espacio::l.
    const int derecha = r.right() - Espacio::l + 1;
    const int arribaDerecha = r.top() + (r.height() - altoDerecha) / 2;
    p->setFont(f.total);
    p->setPen(tema.color(C::titulo));
    p->drawText(QRect(derecha - anchoDerecha, arribaDerecha, anchoDerecha, f.mTotal.height()),
                Qt::AlignRight | Qt::AlignVCenter, total);
    EstadoPresupuestoChip::pintar(
        *p, QRect(QPoint(derecha - chip.width(), arribaDerecha + f.mTotal.height() + Espacio::fino), chip), estado,
        tema.color(EstadoPresupuestoChip::tonoDe(q)), true);

    // The two lines at the left, cut with an ellipsis before the right column.
    const int izquierda = r.left() + Espacio::l;
    // In a narrow row the difference can fall below zero; 0 keeps the rectangles and the eliding
    // valid.
    const int ancho = std::max(0, derecha - anchoDerecha - Espacio::l - izquierda);
    const int altoTextos = f.mTitulo.height() + Espacio::fino + f.mSubtitulo.height();
    const int arriba = r.top() + (r.height() - altoTextos) / 2;
    p->setFont(f.titulo);
    p->setPen(tema.color(C::titulo));
    p->drawText(QRect(izquierda, arriba, ancho, f.mTitulo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                f.mTitulo.elidedText(titulo(q), Qt::ElideRight, ancho));
    p->setFont(f.subtitulo);
    p->setPen(tema.color(C::textoSecundario));
    p->drawText(QRect(izquierda, arriba + f.mTitulo.height() + Espacio::fino, ancho, f.mSubtitulo.height()),
                Qt::AlignLeft | Qt::AlignVCenter, f.mSubtitulo.elidedText(subtitulo(q), Qt::ElideRight, ancho));

    // The thin divider under every row.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), tema.color(C::borde));
    p->restore();
}
