/*
 * Describes the table's columns and builds and runs its searches and its reads by id. A search
 * takes two steps: busqueda writes the SQL ahead of the job, and sentencia, inside the job, picks
 * the plain LIKE or the statement narrowed by the index. Both rely on the index's query being the
 * first bound value. buscarIds then passes a slice of the ids found to leerFilas, which reads the
 * full rows in batches.
 */
#include "core/offline/local_articulos.h"

#include <array>

// Built on the first call and shared afterwards. The id must stay first in the list: buscarIds
// reads it by position, as kColumnaId.
const LocalArticulos::Schema& LocalArticulos::schema() {
    static const Schema schema(
        QStringLiteral("local_articulos"), QStringLiteral("LocalArticulo"), QStringLiteral("LocalArticulosCompanion"),
        {
            Col<QString>(id, &Row::id, &Companion::id).primaryKey(),
            Col<QString>(codigoBarras, &Row::codigoBarras, &Companion::codigoBarras),
            Col<QString>(codigoInterno, &Row::codigoInterno, &Companion::codigoInterno),
            Col<QString>(descripcion, &Row::descripcion, &Companion::descripcion),
            Col<QString>(marca, &Row::marca, &Companion::marca),
            Col<QString>(rubro, &Row::rubro, &Companion::rubro),
            Col<QString>(imagenUrl, &Row::imagenUrl, &Companion::imagenUrl),
            Col<qint64>(precioCosto, &Row::precioCosto, &Companion::precioCosto),
            Col<qint64>(precioVenta, &Row::precioVenta, &Companion::precioVenta),
            Col<qint64>(precioPromocional, &Row::precioPromocional, &Companion::precioPromocional),
            Col<QDateTime>(promocionDesde, &Row::promocionDesde, &Companion::promocionDesde),
            Col<QDateTime>(promocionHasta, &Row::promocionHasta, &Companion::promocionHasta),
            Col<bool>(activo, &Row::activo, &Companion::activo).defaultsTo(true),
            Col<qint64>(stockActual, &Row::stockActual, &Companion::stockActual),
            Col<qint64>(version, &Row::version, &Companion::version).defaultsTo(1),
            Col<bool>(pendienteSync, &Row::pendienteSync, &Companion::pendienteSync).defaultsTo(false),
        });
    return schema;
}

// activo, version and pendienteSync stay absent here; schema() declares their defaults: true, 1
// and false.
LocalArticulosCompanion LocalArticulosCompanion::insert(QString id, QString descripcion, qint64 precioCosto,
                                                        qint64 precioVenta) {
    LocalArticulosCompanion c;
    c.id = std::move(id);
    c.descripcion = std::move(descripcion);
    c.precioCosto = precioCosto;
    c.precioVenta = precioVenta;
    return c;
}

LocalArticulos::Busqueda LocalArticulos::busqueda(const std::optional<QString>& patron, std::optional<qint64> limite) {
    if (!patron) return {statementOf(schema().info().selectSql({.limit = limite})), std::nullopt, {}};
    // A NULL code does not hide a row: NULL OR true is true in SQL, so a match in another column
    // is enough.
    const SqlFilter like = descripcion.like(*patron) || codigoBarras.like(*patron) || codigoInterno.like(*patron);
    Busqueda b{statementOf(schema().info().selectSql({.where = like, .limit = limite})), std::nullopt, {}};
    // "%coca%" yields "coc" and "oca", so both statements are built; "%ab%" yields nothing and
    // keeps only the LIKE.
    if (!IndiceArticulos::trigramas(*patron).isEmpty()) {
        // The index's query goes first among the values: the worker puts it there, once it has asked the index.
        const QString tabla = QString::fromLatin1(IndiceArticulos::kTabla);
        const SqlFilter candidatos = SqlFilter::raw(
            QStringLiteral("rowid IN (SELECT rowid FROM \"%1\" WHERE \"%1\" MATCH ?)").arg(tabla), {QString()});
        // candidatos must stay on the left: sentencia overwrites the first value, which would
        // otherwise be a LIKE pattern. The limit applies after both conditions, so candidates that
        // LIKE rejects take none of its places.
        b.conIndice = statementOf(schema().info().selectSql({.where = candidatos && like, .limit = limite}));
        b.patron = *patron;
    }
    return b;
}

// The result refers into `b` or `elegida`, so both must outlive the statement's run.
const LocalArticulos::Statement& LocalArticulos::sentencia(SqliteConnection& c, const Busqueda& b,
                                                           IndiceArticulos* indice, std::optional<Statement>& elegida) {
    if (b.conIndice && indice && indice->disponible()) {
        if (auto consulta = indice->consulta(c, b.patron)) {
            // A copy, because `b` is const and the query belongs to this run alone.
            elegida = *b.conIndice;
            elegida->second.first() = std::move(*consulta);
            return *elegida;
        }
    }
    return b.conLike;
}

// A stop leaves the remaining places empty, just like ids not found, so callers check `parar`
// again before using the result.
QList<std::optional<LocalArticulo>> LocalArticulos::leerFilas(SqliteConnection& c, const QList<QString>& ids,
                                                              const std::stop_token& parar) {
    // One text for every run: the statement is prepared once and kept by the connection.
    static const SqlText sentencia = [] {
        // Only the text with its marks: the values are bound at each run.
        const SqlFilter porId = SqlFilter::raw(id.isIn(QList<QString>(kIdsPorSentencia)).sql());
        return SqlText(schema().info().selectSql({.where = porId}).first);
    }();
    Q_ASSERT(schema().info().indexOf(id.name()) == kColumnaId);
    QList<std::optional<LocalArticulo>> filas(ids.size());
    std::array<SqlValue, kIdsPorSentencia> valores;
    // 150 ids take three runs, from 0, 64 and 128; the last binds 22 ids and 42 NULLs.
    for (qsizetype desde = 0; desde < ids.size() && !parar.stop_requested(); desde += kIdsPorSentencia) {
        const qsizetype hasta = std::min(ids.size(), desde + kIdsPorSentencia);
        for (qsizetype i = 0; i < kIdsPorSentencia; ++i)
            valores[i] = desde + i < hasta ? SqlValue(ids[desde + i]) : SqlValue();
        c.readRows(
            sentencia, valores,
            [&](const SqliteRow& r) {
                // An id asked for twice comes back as one row, so the loop goes on after a match
                // and copies the row instead of moving it.
                LocalArticulo fila = schema().readRow(r);
                // The rows come in the index's order: each goes back to where its id was asked for.
                for (qsizetype i = desde; i < hasta; ++i)
                    if (ids[i] == fila.id) filas[i] = fila;
            },
            parar);
    }
    return filas;
}
