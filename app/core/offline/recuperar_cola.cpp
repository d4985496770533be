#include "core/offline/recuperar_cola.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/negocio_local.h"
#include "core/offline/operaciones_pendientes.h"
#include "core/offline/sql_transaccion.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_meta.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <optional>

namespace {

const SqlTableInfo& cola() { return OperacionesPendientes::schema().info(); }
const SqlTableInfo& marcas() { return SyncMeta::schema().info(); }

// A single whole number the query gives; none when SQLite cannot read it.
std::optional<qint64> entero(SqliteConnection& c, const QString& sql, const QList<SqlValue>& args = {}) {
    try {
        const auto filas = c.select(sql, args);
        if (filas.isEmpty() || isSqlNull(filas.first().value(0))) return std::nullopt;
        return fromSqlValue<qint64>(filas.first().value(0));
    } catch (const DatabaseException&) {
        return std::nullopt;
    }
}

// The ids of the queue in order, as far as SQLite reads them: a damaged page stops a walk, and the rows past it are
// walked to from the other end.
QList<qint64> idsLegibles(SqliteConnection& c) {
    const QString tabla = cola().name();
    const QString id = cola().keyColumn().name;
    QList<qint64> ids;
    const auto anotar = [](QList<qint64>& en) {
        return [&en](const QList<SqlValue>& fila) { en << fromSqlValue<qint64>(fila.value(0)); };
    };
    try {
        c.forEachRow(QStringLiteral("SELECT \"%2\" FROM \"%1\" ORDER BY \"%2\"").arg(tabla, id), {}, anotar(ids));
        return ids;
    } catch (const DatabaseException&) {
    }
    QList<qint64> desdeElFinal;
    try {
        if (ids.isEmpty())
            c.forEachRow(QStringLiteral("SELECT \"%2\" FROM \"%1\" ORDER BY \"%2\" DESC").arg(tabla, id), {},
                         anotar(desdeElFinal));
        else
            c.forEachRow(QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE \"%2\" > ? ORDER BY \"%2\" DESC").arg(tabla, id),
                         {ids.last()}, anotar(desdeElFinal));
    } catch (const DatabaseException&) {
    }
    std::reverse(desdeElFinal.begin(), desdeElFinal.end());
    return ids + desdeElFinal;
}

// One row of the queue with every column in declaration order; none when SQLite cannot read it.
std::optional<QList<SqlValue>> fila(SqliteConnection& c, qint64 id) {
    QStringList columnas;
    for (const SqlColumnInfo& col : cola().columns()) columnas << QLatin1Char('"') + col.name + QLatin1Char('"');
    try {
        const auto filas = c.select(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" = ?")
                                        .arg(columnas.join(QStringLiteral(", ")), cola().name(), cola().keyColumn().name),
                                    {id});
        if (filas.size() != 1) return std::nullopt;
        QList<SqlValue> valores;
        for (int i = 0; i < columnas.size(); ++i) valores << filas.first().value(i);
        return valores;
    } catch (const DatabaseException&) {
        return std::nullopt;
    }
}

// The queue's records among the markers: the business and the sends without an answer of the rows recovered.
QList<std::pair<QString, QString>> marcasDeLaCola(SqliteConnection& c, const QSet<qint64>& recuperadas) {
    QList<std::pair<QString, QString>> out;
    try {
        c.forEachRow(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\"")
                         .arg(SyncMeta::clave.name(), SyncMeta::valor.name(), marcas().name()),
                     {}, [&](const QList<SqlValue>& f) {
                         const QString clave = fromSqlValue<QString>(f.value(0));
                         const bool deLaCola =
                             clave == kClaveNegocioLocal ||
                             (clave.startsWith(kPrefijoMarcaSinRespuesta) &&
                              recuperadas.contains(clave.mid(kPrefijoMarcaSinRespuesta.size()).toLongLong()));
                         if (deLaCola) out.append({clave, fromSqlValue<QString>(f.value(1))});
                     });
    } catch (const DatabaseException&) {
        // Without them the rows still go: the first replay records the business signed in then.
    }
    return out;
}

}  // namespace

QString recuperarCola(SqliteConnection& nuevo, SqliteConnection* apartado, const QString& apartadoPath) {
    const QString guardada = QDir::toNativeSeparators(apartadoPath);
    const QString sinCuenta =
        QStringLiteral("No se pudieron recuperar las operaciones pendientes de la base dañada (guardada en %1).").arg(guardada);
    if (!apartado) return sinCuenta;
    const auto tablas = entero(*apartado, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {cola().name()});
    if (!tablas) return sinCuenta;
    if (*tablas == 0) return {};  // a file from before the queue

    const std::optional<qint64> total = entero(*apartado, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(cola().name()));
    QList<QList<SqlValue>> legibles;
    const QList<qint64> ids = idsLegibles(*apartado);
    for (const qint64 id : ids)
        if (auto valores = fila(*apartado, id)) legibles << std::move(*valores);

    QStringList todas;
    for (const SqlColumnInfo& col : cola().columns()) todas << col.name;
    const QString insercion = cola().insertSql(SqlTableInfo::InsertVerb::Insert, todas);
    QSet<qint64> recuperadas;
    try {
        enTransaccion(nuevo, [&] {
            for (const QList<SqlValue>& valores : std::as_const(legibles)) {
                try {
                    if (nuevo.execute(insercion, valores) == 1) recuperadas.insert(fromSqlValue<qint64>(valores.first()));
                } catch (const SqliteException& e) {
                    // A row SQLite read but the table refuses (a value the damage changed): it stays behind.
                    if (!e.isConstraint()) throw;
                }
            }
            // The ids the kept file gave out are never given out again, not even those of rows left behind.
            qint64 ultimo = std::max(entero(*apartado, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                            {cola().name()})
                                         .value_or(0),
                                     ids.isEmpty() ? 0 : ids.last());
            if (ultimo > 0 &&
                nuevo.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                              {ultimo, cola().name()}) == 0)
                nuevo.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {cola().name(), ultimo});
            if (recuperadas.isEmpty()) return;
            const QString marca = QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"%2\", \"%3\") VALUES (?, ?)")
                                      .arg(marcas().name(), SyncMeta::clave.name(), SyncMeta::valor.name());
            for (const auto& [clave, valor] : marcasDeLaCola(*apartado, recuperadas)) nuevo.execute(marca, {clave, valor});
        });
    } catch (const DatabaseException& e) {
        qWarning().noquote() << QStringLiteral("Base de datos local: no se pudo escribir la cola recuperada: %1").arg(e.message());
        recuperadas.clear();
    }

    const qint64 n = recuperadas.size();
    QStringList aviso;
    if (n > 0)
        aviso << (n == 1 ? QStringLiteral("Se recuperó 1 operación de la base dañada.")
                         : QStringLiteral("Se recuperaron %1 operaciones de la base dañada.").arg(n));
    if (!total) {
        aviso << sinCuenta;
    } else if (*total > n) {
        const qint64 m = *total - n;
        aviso << (m == 1 ? QStringLiteral("No se pudo recuperar 1 operación de la base dañada (guardada en %1).").arg(guardada)
                         : QStringLiteral("No se pudieron recuperar %1 operaciones de la base dañada (guardada en %2).")
                               .arg(m)
                               .arg(guardada));
    }
    return aviso.join(QLatin1Char(' '));
}
