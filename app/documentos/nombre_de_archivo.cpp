/*
 * Strips control characters and a fixed set of punctuation from a name: "a/b: c" becomes "ab c".
 */
#include "documentos/nombre_de_archivo.h"

namespace documentos {

QString nombreDeArchivoSeguro(const QString& nombre) {
    static const QString prohibidos = QStringLiteral("/\\:*?\"<>|");
    QString limpio;
    limpio.reserve(nombre.size());
    for (const QChar c : nombre)
        if (!prohibidos.contains(c) && c.category() != QChar::Other_Control) limpio.append(c);
    // Can be empty if nothing survives.
    return limpio;
}

}  // namespace documentos
