/*
 * Draws a bar chart of monthly totals, with the amount above each bar and the month below it.
 * setMeses stores the data and works out the largest total and the current month; painting reads
 * both. The geometry comes from barras and the texts from static helpers, all computed again from
 * the stored months and the present width, so a resize needs no extra step.
 */
#include "screens/ventas/grafico_mensual.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using C = AppTheme::Color;

namespace {

constexpr int kEntreEtiquetaYBarra = 4;
constexpr int kEntreBaseYMes = 6;
// Keeps a bar visible when its share of the height comes to less than this.
constexpr qreal kAltoMinimo = 3.0;
constexpr qreal kAnchoMaximoBarra = 44.0;
constexpr qreal kRadio = Radio::barra;
constexpr int kPixelesEtiquetaDeBarra = 10;  // the amount over a bar, smaller than the scale

}  // namespace

GraficoMensual::GraficoMensual(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("graficoMensual"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The maximum starts at 0, so it stays 0 when no total is positive. m_actual stays -1 when no
// month matches the year and month of `hoy`, and then no bar is highlighted.
void GraficoMensual::setMeses(QList<EstadisticaMensualModel> meses, const QDate& hoy) {
    m_meses = std::move(meses);
    m_maximo = 0;
    m_actual = -1;
    for (int i = 0; i < m_meses.size(); ++i) {
        m_maximo = std::max(m_maximo, m_meses[i].total);
        if (m_meses[i].anio == hoy.year() && m_meses[i].mes == hoy.month()) m_actual = i;
    }
    update();
}

QString GraficoMensual::etiquetaDeBarra(qint64 total) {
    if (total == 0) return {};
    // Halves up, also below zero: floor((total + 50) / 100).
    const qint64 n = total + 50;
    // Integer division cuts towards zero, so the negative branch rounds the magnitude up to get a
    // floor. 1250 gives 13 and 1249 gives 12; -150 becomes -100 and gives -1, while -151 becomes
    // -101 and gives -2.
    const qint64 enPesos = n >= 0 ? n / 100 : -((-n + 99) / 100);
    return QStringLiteral("$") + QString::number(enPesos);
}

qreal GraficoMensual::fraccionDeBarra(qint64 total, qint64 maximo) {
    // Avoids dividing by zero when nothing was sold; every bar then gets the same minimum share.
    if (maximo <= 0) return 0.02;
    // 50 out of 200 gives 0.25; zero and negative totals are raised to 0.02.
    return std::clamp(qreal(total) / qreal(maximo), 0.02, 1.0);
}

QString GraficoMensual::nombreDeMes(qint64 mes) {
    static const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                         "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    // Months count from 1 and the table from 0; anything outside 1 to 12 gives an empty name
    // instead of a read past the array.
    if (mes < 1 || mes > 12) return {};
    return QString::fromLatin1(kMeses[mes - 1]);
}

QStringList GraficoMensual::etiquetas() const {
    QStringList r;
    for (const EstadisticaMensualModel& m : m_meses) r << etiquetaDeBarra(m.total);
    return r;
}

QStringList GraficoMensual::nombres() const {
    QStringList r;
    for (const EstadisticaMensualModel& m : m_meses) r << nombreDeMes(m.mes);
    return r;
}

QFont GraficoMensual::fuenteEtiqueta(bool actual) const {
    return AppFonts::font(kPixelesEtiquetaDeBarra, actual ? 700 : 400);
}
QFont GraficoMensual::fuenteMes(bool actual) const {
    return AppFonts::estilo(actual ? Texto::pequenoFuerte : Texto::pequeno);
}

// Measured with the bold font for every column, so that all the labels share one height and the
// bars one scale.
int GraficoMensual::altoEtiqueta() const { return QFontMetrics(fuenteEtiqueta(true)).height(); }

QList<QRectF> GraficoMensual::barras() const {
    QList<QRectF> r;
    if (m_meses.isEmpty()) return r;
    const qreal columna = qreal(width()) / qreal(m_meses.size());
    // A bar takes 60% of its column up to the cap: 12 months in 600 pixels give columns of 50 and
    // bars of 30, the first at x 10; 6 months give columns of 100 and bars cut from 60 to 44, the
    // first at x 28.
    const qreal ancho = std::min(columna * 0.6, kAnchoMaximoBarra);
    const qreal arriba = altoEtiqueta() + kEntreEtiquetaYBarra;
    const qreal restante = kAltoBarras - arriba;
    for (int i = 0; i < m_meses.size(); ++i) {
        const qreal alto = std::max(kAltoMinimo, fraccionDeBarra(m_meses[i].total, m_maximo) * restante);
        const qreal x = columna * i + (columna - ancho) / 2;
        r << QRectF(x, kAltoBarras - alto, ancho, alto);
    }
    return r;
}

QSize GraficoMensual::sizeHint() const {
    // Adds up what paintEvent stacks: the bars, one pixel of base line, the gap and the month
    // names. Change both together.
    return {320, kAltoBarras + 1 + kEntreBaseYMes + QFontMetrics(fuenteMes(true)).height()};
}

QSize GraficoMensual::minimumSizeHint() const { return {0, sizeHint().height()}; }

void GraficoMensual::paintEvent(QPaintEvent*) {
    if (m_meses.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal columna = qreal(width()) / qreal(m_meses.size());
    const QList<QRectF> rects = barras();
    const QColor gris = AppTheme::color(this, C::textoSecundario);

    for (int i = 0; i < m_meses.size(); ++i) {
        const bool actual = i == m_actual;
        const QRectF celda(columna * i, 0, columna, kAltoBarras);

        // The label at the top of the column, the bar anchored at its bottom.
        const QRectF& barra = rects[i];
        const QFont fe = fuenteEtiqueta(actual);
        p.setFont(fe);
        p.setPen(gris);
        const QString etiqueta =
            QFontMetrics(fe).elidedText(etiquetaDeBarra(m_meses[i].total), Qt::ElideRight, int(columna) - 2);
        const qreal altoTexto = altoEtiqueta();
        p.drawText(QRectF(celda.left(), 0, columna, altoTexto), Qt::AlignHCenter | Qt::AlignVCenter, etiqueta);

        // Rounded at the top only: the rounded bottom corners fall outside the clip.
        p.save();
        p.setClipRect(barra);
        p.setPen(Qt::NoPen);
        p.setBrush(actual ? AppTheme::color(this, C::ventas) : AppTheme::color(this, C::ventas, 0.4));
        p.drawRoundedRect(barra.adjusted(0, 0, 0, kRadio), kRadio, kRadio);
        // Removes the clip, which would otherwise cut off the next column's label.
        p.restore();
    }

    p.setPen(QPen(AppTheme::color(this, C::borde), 1));
    // The half pixel centres the one-pixel pen on a pixel row, so the line stays sharp with
    // antialiasing.
    p.drawLine(QPointF(0, kAltoBarras + 0.5), QPointF(width(), kAltoBarras + 0.5));

    for (int i = 0; i < m_meses.size(); ++i) {
        const bool actual = i == m_actual;
        p.setFont(fuenteMes(actual));
        p.setPen(actual ? AppTheme::color(this, C::ventas) : gris);
        p.drawText(QRectF(columna * i, kAltoBarras + 1 + kEntreBaseYMes, columna, height()),
                   Qt::AlignHCenter | Qt::AlignTop, nombreDeMes(m_meses[i].mes));
    }
}
