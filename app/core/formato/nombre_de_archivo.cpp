/*
 * Copies the name character by character, dropping what a file name may not hold, and then trims
 * the ends of what is left.
 */
#include "core/formato/nombre_de_archivo.h"

namespace {

bool prohibido(QChar c) {
    static const QString caracteres = QStringLiteral("/\\:*?\"<>|");
    const QChar::Category categoria = c.category();
    // The two Unicode line breaks end a header line as CR and LF do.
    return caracteres.contains(c) || categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
           categoria == QChar::Separator_Paragraph;
}

}  // namespace

QString nombreDeArchivoSeguro(const QString& nombre) {
    QString limpio;
    limpio.reserve(nombre.size());
    for (const QChar c : nombre) {
        if (prohibido(c)) continue;
        // Looks at the last character kept, not the last one read, so dots around a removed
        // character also merge: ".:." becomes ".".
        if (c == QLatin1Char('.') && limpio.endsWith(QLatin1Char('.'))) continue;
        limpio.append(c);
    }
    limpio = limpio.trimmed();
    // Dots and blanks are peeled in the same loop because removing one can uncover the other: "a.
    // ." ends as "a".
    qsizetype inicio = 0;
    qsizetype fin = limpio.size();
    while (inicio < fin && (limpio[inicio] == QLatin1Char('.') || limpio[inicio].isSpace())) ++inicio;
    while (fin > inicio && (limpio[fin - 1] == QLatin1Char('.') || limpio[fin - 1].isSpace())) --fin;
    return limpio.mid(inicio, fin - inicio);
}
