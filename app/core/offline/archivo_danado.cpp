/*
 * Recognises by its first bytes a file that SQLite would reject, and moves a damaged database out
 * of the way together with its companion files. The move picks one free name for the whole set,
 * renames the companions and then the main file, and after a failure renames the companions back
 * before throwing.
 */
#include "core/offline/archivo_danado.h"

#include "core/offline/database_exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
const QStringList kCompaneros = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// Looks at the companions too, so a leftover "-wal" on its own is enough to make a name taken.
bool algunoExiste(const QString& destino) {
    if (QFileInfo::exists(destino)) return true;
    for (const QString& sufijo : kCompaneros)
        if (QFileInfo::exists(destino + sufijo)) return true;
    return false;
}

// Being noreturn lets apartarBaseDanada end on this call without a return value.
[[noreturn]] void noSePudo(const QString& path, const QString& motivo) {
    throw DatabaseException(
        QStringLiteral("No se pudo guardar aparte %1: %2").arg(QDir::toNativeSeparators(path), motivo));
}
}  // namespace

bool noEsBaseDeDatos(const QString& path) {
    static const QByteArray kEncabezado("SQLite format 3\0", 16);
    QFile archivo(path);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    // A file shorter than the header also counts as no database: 5 bytes read cannot equal 16.
    const QByteArray inicio = archivo.read(kEncabezado.size());
    return !inicio.isEmpty() && inicio != kEncabezado;
}

QString apartarBaseDanada(const QString& path, const QDateTime& ahora) {
    const QString base = path + QStringLiteral(".danado-") + ahora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString destino;
    for (int n = 1; n <= 100 && destino.isEmpty(); ++n) {
        // With the base name taken, n = 2 tries base-2, and so on up to base-100.
        const QString candidato = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        // Never over an older set.
        if (!algunoExiste(candidato)) destino = candidato;
    }
    if (destino.isEmpty()) noSePudo(path, QStringLiteral("todos los nombres están tomados"));

    // The companions go first: a journal left beside the new file would be played back into it.
    QStringList movidos;
    QString falla;
    for (const QString& sufijo : kCompaneros) {
        QFile companero(path + sufijo);
        if (!companero.exists()) continue;
        if (!companero.rename(destino + sufijo)) {
            falla = companero.errorString();
            break;
        }
        movidos << sufijo;
    }
    if (falla.isEmpty()) {
        QFile archivo(path);
        if (archivo.rename(destino)) return destino;
        falla = archivo.errorString();
    }
    for (const QString& sufijo : std::as_const(movidos)) QFile::rename(destino + sufijo, path + sufijo);
    noSePudo(path, falla);
}
