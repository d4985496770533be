#pragma once
// The application's typefaces: PT Sans for every text, Material Icons for icons by name.
#include "core/theme/medidas.h"

#include <QFont>
#include <QList>
#include <QString>

namespace AppFonts {

// Family of every text of the application.
inline const QString family = QStringLiteral("PT Sans");

// Registers PT Sans (regular and bold) and Material Icons from the asset folder, on every platform, before the
// first text; without the files a substitute draws. Safe to call more than once.
void load();

// True when both faces of PT Sans were registered from the asset folder.
bool loadedFromAssets();

// The ids (QFontDatabase) of the fonts registered from the asset folder.
QList<int> registeredFontIds();

// PT Sans at a size in logical pixels and a weight (400 normal, 600 semi-bold, 700 bold).
QFont font(qreal pixelSize, int weight = 400);

// One style of the type scale (core/theme/medidas.h): every text of a screen takes one of these.
QFont estilo(Texto estilo);

// Size in pixels and weight of a style.
struct Medida {
    int pixeles;
    int peso;
};
Medida medida(Texto estilo);

// Family name of the Material Icons font, registered by load() (or here, when load() has not run) from the
// asset folder; empty without the file.
QString materialIconsFamily();

}  // namespace AppFonts
