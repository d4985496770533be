#pragma once
// Texts that pages of more than one area show the same way, written once.
#include <QString>

// What stands in for the notices when they could not be read (the notifications page, the home summary).
inline const QString kAvisosNoCargados = QStringLiteral("No pudimos cargar los avisos.");

// A save refused because the lines sum past $ 999.999.999,99 (the quote, purchase and delivery-note forms).
inline const QString kTotalSuperaElMaximo = QStringLiteral("El total supera el máximo permitido.");
