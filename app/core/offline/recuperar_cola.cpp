#include "core/offline/recuperar_cola.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/negocio_local.h"
#include "core/offline/operacion_offline.h"
#include "core/offline/operaciones_pendientes.h"
#include "core/offline/rehacer_operaciones.h"
#include "core/offline/sql_transaccion.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_meta.h"

#include <QDir>
#include <QHash>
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

// The ids of the queue in order, as far as SQLite reads them.
QList<qint64> idsLegibles(SqliteConnection& c) {
    QList<qint64> ids;
    for (const QList<SqlValue>& fila : filasLegibles(c, cola().name(), {})) ids << fromSqlValue<qint64>(fila.first());
    return ids;
}

// One row of the queue with every column in declaration order; none when SQLite cannot read it.
std::optional<QList<SqlValue>> fila(SqliteConnection& c, qint64 id) {
    QStringList columnas;
    for (const SqlColumnInfo& col : cola().columns()) columnas << QLatin1Char('"') + col.name + QLatin1Char('"');
    try {
        const auto filas =
            c.select(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" = ?")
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

// The queue's records among the markers: the business, and the sends without an answer of the rows recovered, under
// their ids in the new file (`recuperadas`: the kept file's id, the new one).
QList<std::pair<QString, QString>> marcasDeLaCola(SqliteConnection& c, const QHash<qint64, qint64>& recuperadas) {
    QList<std::pair<QString, QString>> out;
    try {
        c.forEachRow(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\"")
                         .arg(SyncMeta::clave.name(), SyncMeta::valor.name(), marcas().name()),
                     {}, [&](const QList<SqlValue>& f) {
                         const QString clave = fromSqlValue<QString>(f.value(0));
                         const QString valor = fromSqlValue<QString>(f.value(1));
                         if (clave == kClaveNegocioLocal) out.append({clave, valor});
                         if (!clave.startsWith(kPrefijoMarcaSinRespuesta)) return;
                         const auto id =
                             recuperadas.constFind(clave.mid(kPrefijoMarcaSinRespuesta.size()).toLongLong());
                         if (id != recuperadas.constEnd())
                             out.append({kPrefijoMarcaSinRespuesta + QString::number(*id), valor});
                     });
    } catch (const DatabaseException&) {
        // Without them the rows still go: the first replay records the business signed in then.
    }
    return out;
}

int indiceDe(const QString& columna) {
    const auto& columnas = cola().columns();
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].name == columna) return i;
    return -1;
}

template <typename T>
T valor(const QList<SqlValue>& valores, const QString& columna) {
    try {
        return fromSqlValue<T>(valores.value(indiceDe(columna)));
    } catch (const std::exception&) {
        return T{};
    }
}

// A row for the new file's queue, in column order.
struct FilaNueva {
    QList<SqlValue> valores;
    std::optional<qint64> idApartado;  // its id in the kept file; none for an operation made again
    bool quizaAplicada = false;
    QString huella;
};

FilaNueva filaRehecha(qint64 id, const OperacionRehecha& op, const QDateTime& ahora) {
    const QHash<QString, SqlValue> columnas = {
        {OperacionesPendientes::id.name(), toSqlValue(id)},
        {OperacionesPendientes::tipoOperacion.name(), toSqlValue(op.tipoOperacion)},
        {OperacionesPendientes::entidadLocalId.name(), toSqlValue(op.entidadLocalId)},
        {OperacionesPendientes::payload.name(), toSqlValue(QString::fromStdString(op.payload.dump()))},
        {OperacionesPendientes::ocurridaEn.name(), toSqlValue(op.ocurridaEn)},
        {OperacionesPendientes::creadaEn.name(), toSqlValue(ahora)},
        {OperacionesPendientes::intentos.name(), toSqlValue(qint64(0))},
        {OperacionesPendientes::estado.name(), toSqlValue(QStringLiteral("pendiente"))},
    };
    FilaNueva f;
    for (const SqlColumnInfo& col : cola().columns()) f.valores << columnas.value(col.name);
    f.quizaAplicada = op.quizaAplicada;
    f.huella = huellaDeOperacion(op.tipoOperacion, op.entidadLocalId, op.ocurridaEn);
    return f;
}

// The rows of the new queue. The rows read keep their ids and order when nothing was made again; with operations
// made again, every row takes a new id after `ultimo`, in the order the operations were made: the rows read in their
// order, each made one before the first row read that came after it (a customer before all).
QList<FilaNueva> ordenar(const QList<QList<SqlValue>>& legibles, const QList<OperacionRehecha>& rehechas, qint64 ultimo,
                         const QDateTime& ahora) {
    const int id = indiceDe(OperacionesPendientes::id.name());
    QList<FilaNueva> out;
    if (rehechas.isEmpty()) {
        for (const QList<SqlValue>& valores : legibles) {
            FilaNueva f;
            f.valores = valores;
            f.idApartado = fromSqlValue<qint64>(valores.value(id));
            out << std::move(f);
        }
        return out;
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < legibles.size() || j < rehechas.size()) {
        bool rehecha = i >= legibles.size();
        if (!rehecha && j < rehechas.size()) {
            const OperacionRehecha& op = rehechas[j];
            rehecha = op.tipoOperacion == TipoOperacionOffline::crearCliente ||
                      op.ocurridaEn < valor<QDateTime>(legibles[i], OperacionesPendientes::ocurridaEn.name());
        }
        const qint64 nuevo = ultimo + out.size() + 1;
        if (rehecha) {
            out << filaRehecha(nuevo, rehechas[j++], ahora);
        } else {
            FilaNueva f;
            f.valores = legibles[i++];
            f.idApartado = fromSqlValue<qint64>(f.valores.value(id));
            f.valores[id] = toSqlValue(nuevo);
            out << std::move(f);
        }
    }
    return out;
}

}  // namespace

QString huellaDeOperacion(const QString& tipoOperacion, const QString& entidadLocalId, const QDateTime& ocurridaEn) {
    return claveDeOperacion(tipoOperacion, entidadLocalId) + QLatin1Char(' ') +
           ocurridaEn.toUTC().toString(Qt::ISODate);
}

QString recuperarCola(SqliteConnection& nuevo, SqliteConnection* apartado, const QString& apartadoPath,
                      const QDateTime& ahora) {
    const QString guardada = QDir::toNativeSeparators(apartadoPath);
    const QString sinCuenta =
        QStringLiteral("No se pudieron recuperar las operaciones pendientes de la base dañada (guardada en %1).")
            .arg(guardada);
    if (!apartado) return sinCuenta;
    const auto tablas =
        entero(*apartado, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
               {cola().name()});
    if (!tablas) return sinCuenta;
    if (*tablas == 0) return {};  // a file from before the queue

    const std::optional<qint64> total =
        entero(*apartado, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(cola().name()));
    QList<QList<SqlValue>> legibles;
    const QList<qint64> ids = idsLegibles(*apartado);
    for (const qint64 id : ids)
        if (auto valores = fila(*apartado, id)) legibles << std::move(*valores);

    // Rows of the queue lost to the damage: made again from the local records still pending.
    OperacionesRehechas rehechas;
    if (!total || *total > legibles.size()) {
        QSet<QString> hechas;
        for (const QList<SqlValue>& valores : std::as_const(legibles))
            hechas.insert(claveDeOperacion(valor<QString>(valores, OperacionesPendientes::tipoOperacion.name()),
                                           valor<QString>(valores, OperacionesPendientes::entidadLocalId.name())));
        rehechas = rehacerOperaciones(*apartado, hechas, ahora);
    }

    // The ids the kept file gave out are never given out again, not even those of rows left behind.
    const qint64 ultimo =
        std::max(entero(*apartado, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {cola().name()})
                     .value_or(0),
                 ids.isEmpty() ? 0 : ids.last());
    const QList<FilaNueva> filas = ordenar(legibles, rehechas.operaciones, ultimo, ahora);

    QStringList todas;
    for (const SqlColumnInfo& col : cola().columns()) todas << col.name;
    const QString insercion = cola().insertSql(SqlTableInfo::InsertVerb::Insert, todas);
    const QString marca = QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"%2\", \"%3\") VALUES (?, ?)")
                              .arg(marcas().name(), SyncMeta::clave.name(), SyncMeta::valor.name());
    QHash<qint64, qint64> recuperadas;  // the kept file's id of each row taken in, and its id in the new file
    qint64 rehechasEscritas = 0;
    try {
        enTransaccion(nuevo, [&] {
            for (const FilaNueva& f : filas) {
                try {
                    if (nuevo.execute(insercion, f.valores) != 1) continue;
                } catch (const SqliteException& e) {
                    // A row SQLite read but the table refuses (a value the damage changed): it stays behind.
                    if (!e.isConstraint()) throw;
                    continue;
                }
                const qint64 id = fromSqlValue<qint64>(f.valores.first());
                if (f.idApartado) {
                    recuperadas.insert(*f.idApartado, id);
                } else {
                    ++rehechasEscritas;
                    // Its send may have been applied: a refusal because no register is open is then its success.
                    if (f.quizaAplicada)
                        nuevo.execute(marca, {kPrefijoMarcaSinRespuesta + QString::number(id), f.huella});
                }
            }
            if (ultimo > 0 &&
                nuevo.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                              {ultimo, cola().name()}) == 0)
                nuevo.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                              {cola().name(), ultimo});
            if (recuperadas.isEmpty() && rehechasEscritas == 0) return;
            for (auto [clave, valor] : marcasDeLaCola(*apartado, recuperadas)) nuevo.execute(marca, {clave, valor});
        });
    } catch (const DatabaseException& e) {
        qWarning().noquote()
            << QStringLiteral("Base de datos local: no se pudo escribir la cola recuperada: %1").arg(e.message());
        recuperadas.clear();
        rehechasEscritas = 0;
    }

    const qint64 n = recuperadas.size();
    QStringList aviso;
    if (n > 0)
        aviso << (n == 1 ? QStringLiteral("Se recuperó 1 operación de la base dañada.")
                         : QStringLiteral("Se recuperaron %1 operaciones de la base dañada.").arg(n));
    if (rehechasEscritas > 0)
        aviso << (rehechasEscritas == 1
                      ? QStringLiteral("Se rehízo 1 operación pendiente con los registros locales de la base dañada.")
                      : QStringLiteral(
                            "Se rehicieron %1 operaciones pendientes con los registros locales de la base dañada.")
                            .arg(rehechasEscritas));
    const qint64 incompletas = rehechas.incompletas;
    if (incompletas > 0)
        aviso << (incompletas == 1
                      ? QStringLiteral("No se pudo rehacer 1 operación pendiente: su registro local está incompleto.")
                      : QStringLiteral("No se pudieron rehacer %1 operaciones pendientes: sus registros locales están "
                                       "incompletos.")
                            .arg(incompletas));
    bool falta = incompletas > 0;
    if (!total) {
        if (rehechasEscritas == 0 && incompletas == 0) {
            aviso << sinCuenta;
        } else {
            aviso << QStringLiteral("Puede haber otras operaciones pendientes que no se pudieron leer.");
            falta = true;
        }
    } else if (const qint64 m = *total - n - rehechasEscritas - incompletas; m > 0) {
        aviso << (m == 1 ? QStringLiteral("No se pudo recuperar 1 operación de la base dañada (guardada en %1).")
                               .arg(guardada)
                         : QStringLiteral("No se pudieron recuperar %1 operaciones de la base dañada (guardada en %2).")
                               .arg(m)
                               .arg(guardada));
        falta = false;  // the sentence says where it is
    }
    if (falta) aviso << QStringLiteral("La base dañada quedó guardada en %1.").arg(guardada);
    return aviso.join(QLatin1Char(' '));
}
