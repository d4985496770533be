/*
 * Paints a logo with two optional words beside it, in natural units. tamanoNatural measures the
 * row and pintarNatural draws within that same size, so both must use the same fonts and the same
 * gaps, all derived from the logo's edge; sizeHint rounds the measure up to whole pixels.
 */
#include "core/widgets/company_title.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/asset_image.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
const QString kLogo = QStringLiteral("assets/images/logo.png");
const QString kMarca = QStringLiteral("BRUMELTA");
const QString kSufijo = QStringLiteral("solutions");
}  // namespace

CompanyTitle::CompanyTitle(int size, int textSize, bool showText, QWidget* parent)
    : AjusteAlAncho(Limite::anchoYAlto,
                    QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing, parent),
      m_tamano(size),
      m_tamanoTexto(textSize),
      m_conTexto(showText) {
    setAccessibleName(showText ? kMarca + QLatin1Char(' ') + kSufijo : kMarca);
}

QFont CompanyTitle::fuenteMarca() const {
    QFont f = AppFonts::font(m_tamanoTexto, 700);
    // The spacing counts in horizontalAdvance, so measuring with a font that lacks it would
    // misplace the suffix.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

QFont CompanyTitle::fuenteSufijo() const {
    QFont f = AppFonts::font(m_tamanoTexto, 400);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

QSizeF CompanyTitle::tamanoNatural() const {
    if (!m_conTexto) return QSizeF(m_tamano, m_tamano);
    const QFontMetricsF a(fuenteMarca()), b(fuenteSufijo());
    // For a logo of 20 the gaps are 8 before the first word and 6 between the words.
    const qreal ancho =
        m_tamano + 0.4 * m_tamano + a.horizontalAdvance(kMarca) + 0.3 * m_tamano + b.horizontalAdvance(kSufijo);
    const qreal alto = qMax<qreal>(m_tamano, qMax(a.height(), b.height()));
    return {ancho, alto};
}

QSize CompanyTitle::sizeHint() const {
    const QSizeF n = tamanoNatural();
    return {qCeil(n.width()), qCeil(n.height())};
}

void CompanyTitle::pintarNatural(QPainter& p, const QSizeF& n) {
    const qreal s = escala();  // the logo is drawn from a pixmap of its shown size
    const QRectF logo(0, (n.height() - m_tamano) / 2.0, m_tamano, m_tamano);
    // An edge of 20 at scale 0.5 asks for a side of 10 and is still drawn into 20 natural units.
    // The source rectangle below is in the pixmap's own pixels, so it covers the whole image at
    // any device pixel ratio.
    const QPixmap pm = assetPixmapCuadrado(kLogo, qCeil(m_tamano * s), devicePixelRatioF());
    if (!pm.isNull()) {
        p.drawPixmap(logo, pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
    } else {
        // Missing asset: keep the place of the logo visible rather than collapse the row.
        p.setPen(QPen(AppColors::withOpacity(AppColors::mint, 0.6), 1));
        p.setBrush(Qt::NoBrush);
        // Half a unit inwards keeps the one-unit outline inside the logo's square.
        p.drawRoundedRect(logo.adjusted(0.5, 0.5, -0.5, -0.5), m_tamano * 0.2, m_tamano * 0.2);
    }
    if (!m_conTexto) return;

    qreal x = m_tamano + 0.4 * m_tamano;
    const QFont marca = fuenteMarca(), sufijo = fuenteSufijo();
    const qreal anchoMarca = QFontMetricsF(marca).horizontalAdvance(kMarca);
    p.setFont(marca);
    p.setPen(AppColors::color(AppColors::white));
    // The extra unit of width leaves room for rounding, so the last letter isn't clipped.
    p.drawText(QRectF(x, 0, anchoMarca + 1, n.height()), Qt::AlignLeft | Qt::AlignVCenter, kMarca);
    x += anchoMarca + 0.3 * m_tamano;
    p.setFont(sufijo);
    p.setPen(AppColors::color(AppColors::mint));
    p.drawText(QRectF(x, 0, n.width() - x + 1, n.height()), Qt::AlignLeft | Qt::AlignVCenter, kSufijo);
}
