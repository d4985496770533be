/*
 * Draws the rows of the article list and hands a touched article to the callback given at
 * construction. For each row paint() asks ArticulosListModel for the article: with one it draws
 * two lines of text and a stock chip, and for a row still awaited pintarEspera() draws bars in the
 * place of the lines. The static methods derive texts and the stock colour from the article alone,
 * without a painter. All rows share one set of fonts.
 */
#include "screens/articulos/articulo_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "screens/articulos/articulos_list_model.h"
#include "screens/comun/pintar_chip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace {

using C = AppTheme::Color;

constexpr qreal kOpacidadChip = 0.15;
constexpr qreal kOpacidadEspera = 0.12;
// How much of the text's width the bars of a row still being read take: a title and a shorter subtitle.
constexpr qreal kAnchoTituloEspera = 0.45;
constexpr qreal kAnchoSubtituloEspera = 0.25;

// The fonts of a row, made once: a row is painted many times while the list scrolls.
struct Fuentes {
    // The fonts must stay declared before the metrics: members are initialised in order of
    // declaration, and each metric is built from its font.
    QFont titulo = AppFonts::estilo(Texto::destacado);
    QFont subtitulo = AppFonts::estilo(Texto::cuerpo);
    QFont subtituloFuerte = AppFonts::estilo(Texto::cuerpoFuerte);
    QFont chip = AppFonts::estilo(Texto::detalleFuerte);
    QFontMetrics mTitulo{titulo};
    QFontMetrics mSubtitulo{subtitulo};
    QFontMetrics mSubtituloFuerte{subtituloFuerte};
    QFontMetrics mChip{chip};
};
const Fuentes& fuentes() {
    // Built on the first call and not at program start, because font metrics need the running
    // application.
    static const Fuentes f;
    return f;
}

}  // namespace

ArticuloListItem::ArticuloListItem(AlTocar onTap, QObject* parent)
    : QStyledItemDelegate(parent), m_onTap(std::move(onTap)) {}

// While a promotion is in force the sale price is followed by an arrow and the price now charged.
// The brand goes in front only when it is present and not empty, so no stray separator appears.
QString ArticuloListItem::subtitulo(const ArticuloModel& a) {
    QString precio = pesosPlano(a.precioVenta);
    if (a.promocionVigente) precio += QStringLiteral(" → ") + pesosPlano(a.precio);
    if (a.marca && !a.marca->isEmpty()) return *a.marca + QStringLiteral(" · ") + precio;
    return precio;
}

// Gives "Stock: 3 / mín. 5"; an unknown stock shows as "Stock: -", which keeps it distinct from 0.
QString ArticuloListItem::textoDeStock(const ArticuloModel& a) {
    QString texto = QStringLiteral("Stock: ") + (a.stockActual ? QString::number(*a.stockActual) : QStringLiteral("-"));
    if (a.stockMinimo) texto += QStringLiteral(" / mín. ") + QString::number(*a.stockMinimo);
    return texto;
}

// The order of the checks matters: a stock below 1 is an error whatever the minimum. With a
// minimum of 5, a stock of 5 warns and 6 is fine; without a minimum, 4 warns and 5 is fine.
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
    if (!fila) {
        // A row with neither an article nor a pending read is left unpainted.
        if (ArticulosListModel::esperaSuFila(index)) pintarEspera(p, option);
        return;
    }
    const ArticuloModel& a = *fila;
    // The theme of the view's page (light or dark), looked up once for the whole row.
    const AppTheme& tema = AppTheme::de(option.widget);
    const Fuentes& f = fuentes();
    const QRect r = option.rect;

    // The view uses the same painter for other rows, so the pen, font and hints set here must be
    // undone at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) p->fillRect(r, tema.color(C::titulo, 0.04));

    // The chip at the right, vertically centred.
    const QString stock = textoDeStock(a);
    const QSize tamano = tamanoDeChip(f.mChip, stock);
    // QRect::right() is the last pixel inside the row, hence the + 1. In a row 400 wide starting
    // at 0, a chip 80 wide starts at 320 less the margin, leaving exactly the margin free.
    const QRect chip(QPoint(r.right() - Espacio::l - tamano.width() + 1, r.top() + (r.height() - tamano.height()) / 2),
                     tamano);
    const C color = colorDeStock(a);
    p->setFont(f.chip);
    pintarChip(*p, chip, kRadioChip, tema.color(color, kOpacidadChip), tema.color(color), stock);

    // The two lines at the left, cut with an ellipsis before the chip.
    const int izquierda = r.left() + Espacio::l;
    // Never negative, even when the chip takes up a narrow row.
    const int ancho = std::max(0, chip.left() - Espacio::l - izquierda);
    // The same condition picks the font below; if the two differed, the ellipsis would be computed
    // for the wrong widths.
    const QFontMetrics& mSub = a.promocionVigente ? f.mSubtituloFuerte : f.mSubtitulo;
    const int altoTextos = f.mTitulo.height() + Espacio::fino + mSub.height();
    const int arriba = r.top() + (r.height() - altoTextos) / 2;
    p->setFont(f.titulo);
    p->setPen(tema.color(C::titulo));
    p->drawText(QRect(izquierda, arriba, ancho, f.mTitulo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                f.mTitulo.elidedText(a.descripcion, Qt::ElideRight, ancho));
    p->setFont(a.promocionVigente ? f.subtituloFuerte : f.subtitulo);
    p->setPen(tema.color(a.promocionVigente ? C::exito : C::textoSecundario));
    p->drawText(QRect(izquierda, arriba + f.mTitulo.height() + Espacio::fino, ancho, mSub.height()),
                Qt::AlignLeft | Qt::AlignVCenter, mSub.elidedText(subtitulo(a), Qt::ElideRight, ancho));

    // The thin divider under every row.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), tema.color(C::borde));
    p->restore();
}

// Repeats the vertical layout of paint(), so the text appears where the bars were. It measures
// with the plain subtitle font and uses the full width, as there is no article to tell of a
// promotion or a chip.
void ArticuloListItem::pintarEspera(QPainter* p, const QStyleOptionViewItem& option) const {
    const AppTheme& tema = AppTheme::de(option.widget);
    const Fuentes& f = fuentes();
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(tema.color(C::textoSecundario, kOpacidadEspera));
    // Where the two lines go, a little thinner than their text.
    const int izquierda = r.left() + Espacio::l;
    const int ancho = std::max(0, r.width() - 2 * Espacio::l);
    const int altoTextos = f.mTitulo.height() + Espacio::fino + f.mSubtitulo.height();
    const int arriba = r.top() + (r.height() - altoTextos) / 2;
    const QRectF titulo(izquierda, arriba, ancho * kAnchoTituloEspera, f.mTitulo.height());
    const QRectF subtitulo(izquierda, arriba + f.mTitulo.height() + Espacio::fino, ancho * kAnchoSubtituloEspera,
                           f.mSubtitulo.height());
    for (const QRectF& barra : {titulo, subtitulo}) {
        const QRectF fina = barra.adjusted(0, barra.height() / 4, 0, -barra.height() / 4);
        p->drawRoundedRect(fina, Radio::barra, Radio::barra);
    }
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), tema.color(C::borde));
    p->restore();
}
