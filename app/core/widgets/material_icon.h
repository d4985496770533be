#pragma once
// Icons by their Material name ("shopping_cart"), drawn from the Material Icons font.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "core/theme/app_colors.h"

// A scalable icon of the Material glyph `nombre` in `color`; `px` is the size that QIcon reports as
// available. Disabled mode draws at 38 % opacity. Null icon when the name is unknown.
QIcon iconoMaterial(const QString& nombre, const QColor& color = AppColors::color(AppColors::muted), int px = 24);

// The glyph as a `px` x `px` pixmap (logical pixels at the given device pixel ratio); null when unknown.
QPixmap pixmapMaterial(const QString& nombre, const QColor& color, int px, qreal dpr = 1.0);

// Text to draw in fuenteIconos() for `nombre`: the name itself when the font turns it into one glyph
// (ligature), else the glyph's code point; empty when the name is unknown. The answer is the same at every
// size; `px`, the size the caller draws at, only spares the font a size that nothing draws.
QString textoIconoMaterial(const QString& nombre, int px = 24);

// The icon font at `px` logical pixels.
QFont fuenteIconos(int px);
