#include "screens/articulos/articulo_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "screens/articulos/articulos_list_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

using C = AppTheme::Color;

constexpr qreal kOpacidadChip = 0.15;

// The view whose row is painted: its theme gives the colours (a light or a dark page).
const QWidget* vistaDe(const QStyleOptionViewItem& option) { return option.widget; }

}  // namespace

ArticuloListItem::ArticuloListItem(AlTocar onTap, QObject* parent) : QStyledItemDelegate(parent), m_onTap(std::move(onTap)) {}

QString ArticuloListItem::subtitulo(const ArticuloModel& a) {
    QString precio = pesosPlano(a.precioVenta);
    if (a.promocionVigente) precio += QStringLiteral(" → ") + pesosPlano(a.precio);
    if (a.marca && !a.marca->isEmpty()) return *a.marca + QStringLiteral(" · ") + precio;
    return precio;
}

QString ArticuloListItem::textoDeStock(const ArticuloModel& a) {
    QString texto = QStringLiteral("Stock: ") + (a.stockActual ? QString::number(*a.stockActual) : QStringLiteral("-"));
    if (a.stockMinimo) texto += QStringLiteral(" / mín. ") + QString::number(*a.stockMinimo);
    return texto;
}

AppTheme::Color ArticuloListItem::colorDeStock(const ArticuloModel& a) {
    if (!a.stockActual) return C::textoSecundario;
    const qint64 stock = *a.stockActual;
    if (stock < 1) return C::error;
    if (a.stockMinimo) return stock <= *a.stockMinimo ? C::advertencia : C::exito;
    return stock < 5 ? C::advertencia : C::exito;
}

void ArticuloListItem::tocar(const ArticuloModel& a) const {
    if (m_onTap) m_onTap(a);
}

QSize ArticuloListItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kAlto};
}

void ArticuloListItem::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ArticuloModel* fila = ArticulosListModel::articuloDe(index);
    if (!fila) return;
    const ArticuloModel& a = *fila;
    const QWidget* vista = vistaDe(option);
    const QRect r = option.rect;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(r, AppTheme::color(vista, C::titulo, 0.04));

    // The chip at the right, vertically centred.
    const QFont fuenteChip = AppFonts::estilo(Texto::detalleFuerte);
    const QString stock = textoDeStock(a);
    const QFontMetrics mChip(fuenteChip);
    const int anchoChip = mChip.horizontalAdvance(stock) + 2 * Espacio::s;
    const int altoChip = mChip.height() + Espacio::xs * 2;
    const QRect chip(r.right() - Espacio::l - anchoChip + 1, r.top() + (r.height() - altoChip) / 2, anchoChip, altoChip);
    const C color = colorDeStock(a);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(chip), kRadioChip, kRadioChip);
    p->fillPath(fondo, AppTheme::color(vista, color, kOpacidadChip));
    p->setFont(fuenteChip);
    p->setPen(AppTheme::color(vista, color));
    p->drawText(chip, Qt::AlignCenter, stock);

    // The two lines at the left, cut with an ellipsis before the chip.
    const int izquierda = r.left() + Espacio::l;
    const int ancho = std::max(0, chip.left() - Espacio::l - izquierda);
    const QFont fuenteTitulo = AppFonts::estilo(Texto::destacado);
    const QFont fuenteSub = AppFonts::estilo(a.promocionVigente ? Texto::cuerpoFuerte : Texto::cuerpo);
    const QFontMetrics mTitulo(fuenteTitulo);
    const QFontMetrics mSub(fuenteSub);
    const int altoTextos = mTitulo.height() + Espacio::fino + mSub.height();
    const int arriba = r.top() + (r.height() - altoTextos) / 2;
    p->setFont(fuenteTitulo);
    p->setPen(AppTheme::color(vista, C::titulo));
    p->drawText(QRect(izquierda, arriba, ancho, mTitulo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                mTitulo.elidedText(a.descripcion, Qt::ElideRight, ancho));
    p->setFont(fuenteSub);
    p->setPen(AppTheme::color(vista, a.promocionVigente ? C::exito : C::textoSecundario));
    p->drawText(QRect(izquierda, arriba + mTitulo.height() + Espacio::fino, ancho, mSub.height()),
                Qt::AlignLeft | Qt::AlignVCenter, mSub.elidedText(subtitulo(a), Qt::ElideRight, ancho));

    // The thin divider under every row.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), AppTheme::color(vista, C::borde));
    p->restore();
}
