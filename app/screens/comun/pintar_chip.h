#pragma once
// The tinted chip of a list (a stock count, "Inactivo", a quote's state): its text centred in the state colour over
// the same colour, faint, in a rounded box. Painted rows draw it without a widget; a chip widget paints it whole.
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;
class QPainter;

// The small chip's box around `texto` in the font of `m`: Espacio::s at each side, Espacio::xs above and below.
QSize tamanoDeChip(const QFontMetrics& m, const QString& texto);
// `texto` centred in `tinta` over `fondo`, in `caja` rounded by `radio`, in the painter's font.
void pintarChip(QPainter& p, const QRect& caja, qreal radio, const QColor& fondo, const QColor& tinta,
                const QString& texto);
