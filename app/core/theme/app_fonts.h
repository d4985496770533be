#pragma once
// The application's typefaces: PT Sans for every text, Material Icons for icons by name.
#include "core/theme/medidas.h"

#include <QFont>
#include <QString>

namespace AppFonts {

// Family of every text of the application.
inline const QString family = QStringLiteral("PT Sans");

// Makes PT Sans (regular and bold) and Material Icons available before the first text. PT Sans is the
// system's copy when it has the family, else the files of the asset folder (Windows has no system PT Sans);
// with neither, a substitute draws. Safe to call more than once.
void load();

// True when PT Sans came from the asset folder (false: the system's copy or a substitute).
bool loadedFromAssets();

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

// Family name of the Material Icons font, loaded by load() (or here, when load() has not run) from the asset
// folder or the system's file; empty when neither is available.
QString materialIconsFamily();

}  // namespace AppFonts
