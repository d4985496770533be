/*
 * Decides whether the local copy may serve a given business, and switches it over when it may.
 * asegurarNegocioLocal first reads the recorded business outside any job, then hands the change to
 * registrar or cambiar. Each of these repeats the checks inside a transaction on the worker,
 * because other flows can write while the coroutine is suspended. Their Paso tells the loop to
 * answer yes, answer no or look again. exigirNegocioLocal turns the refusal into an exception.
 */
#include "core/offline/negocio_local.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/sql_transaccion.h"

#include <utility>

// what() gives UTF-8, as toStdString() produces it; decode it as such to keep the accented
// letters.
OtroNegocioPendiente::OtroNegocioPendiente() : std::runtime_error(kMensajeOtroNegocioPendiente.toStdString()) {}

namespace {

const QString kClaveUltimoPull = QStringLiteral("last_pull_at");
// Compared with the estado of queued operations. Rows in another state, such as "fallida", do not
// hold back a change of business.
const QString kPendiente = QStringLiteral("pendiente");

// Outcome of a writing job: Listo means the business is now recorded, Rechazado that operations
// are pending, and Reintentar that the record changed since it was read, so nothing was written.
enum class Paso { Listo, Rechazado, Reintentar };

using Sentencia = std::pair<QString, QList<SqlValue>>;

// The statements of a decision, built on the calling thread and run inside one job on the worker.
struct Sentencias {
    Sentencia leerNegocio;
    Sentencia contarPendientes;
    QList<SqlWrite> vaciar;  // the six entity tables and the pull marker
    SqlWrite registrar;      // the new business
};

// Prepares the statements for both jobs; registrar leaves the count and the removals unused.
Sentencias sentenciasPara(const QString& negocio) {
    Sentencias s;
    s.leerNegocio = SyncMeta::schema().info().selectSql({.where = SyncMeta::clave.equals(kClaveNegocioLocal)});
    s.contarPendientes =
        OperacionesPendientes::schema().info().countSql(OperacionesPendientes::estado.equals(kPendiente));
    for (const SqlTableInfo* tabla :
         {&LocalArticulos::schema().info(), &LocalClientes::schema().info(), &LocalCajas::schema().info(),
          &LocalCajaMovimientos::schema().info(), &LocalVentas::schema().info(), &LocalVentaItems::schema().info()}) {
        s.vaciar.append(SqlWrite::remove(*tabla, SqlFilter::all()));
    }
    // Removes one key and not the whole of sync_meta. The marker belongs to the rows just emptied,
    // and keeping it would describe a pull that the new business never had.
    s.vaciar.append(SqlWrite::remove(SyncMeta::schema().info(), SyncMeta::clave.equals(kClaveUltimoPull)));
    const auto fila = SyncMetaCompanion::insert(kClaveNegocioLocal, negocio);
    // An insert that also updates, since on a change of business the key already exists with the
    // earlier id.
    s.registrar = SqlWrite::insertOrUpdate(SyncMeta::schema().info(), SyncMeta::schema().columnMap(fila));
    return s;
}

// Gives an empty optional when the key has no row, which registrar takes as free to record and
// cambiar as a changed record.
std::optional<QString> negocioRegistrado(SqliteConnection& c, const Sentencia& leer) {
    std::optional<QString> valor;
    c.forEachRow(leer.first, leer.second,
                 [&](const QList<SqlValue>& v) { valor = SyncMeta::schema().readValues(v).valor; });
    return valor;
}

qint64 pendientes(SqliteConnection& c, const Sentencia& contar) {
    qint64 n = 0;
    c.forEachRow(contar.first, contar.second, [&](const QList<SqlValue>& v) { n = fromSqlValue<qint64>(v.at(0)); });
    return n;
}

// The tables that cambiar declares to db.run as changed. sync_meta is among them because the
// marker and the business are stored there; the queue is not, as its rows stay untouched.
QSet<QString> tablasVaciadas() {
    return {LocalArticulos::schema().info().name(), LocalClientes::schema().info().name(),
            LocalCajas::schema().info().name(),     LocalCajaMovimientos::schema().info().name(),
            LocalVentas::schema().info().name(),    LocalVentaItems::schema().info().name(),
            SyncMeta::schema().info().name()};
}

// Nothing recorded when looked at: records the business, unless another flow recorded one meanwhile.
QCoro::Task<Paso> registrar(AppDatabase& db, const QString& negocio) {
    // Shared with the job's lambda, which captures by value, so the statements live as long as the
    // job needs them.
    auto s = std::make_shared<const Sentencias>(sentenciasPara(negocio));
    co_return co_await db.run<Paso>(
        [s](SqliteConnection& c) {
            return enTransaccion(c, [&] {
                // Any recorded business leads to another round, even this same one; the next read
                // then finds it and answers true.
                if (negocioRegistrado(c, s->leerNegocio)) return Paso::Reintentar;
                s->registrar.run(c);
                return Paso::Listo;
            });
        },
        {SyncMeta::schema().info().name()});
}

// `anterior` recorded when looked at: switches to the new business when it still holds and nothing is pending.
QCoro::Task<Paso> cambiar(AppDatabase& db, const QString& anterior, const QString& negocio) {
    auto s = std::make_shared<const Sentencias>(sentenciasPara(negocio));
    co_return co_await db.run<Paso>(
        [s, anterior](SqliteConnection& c) {
            return enTransaccion(c, [&] {
                // An empty optional also differs from `anterior`, so a record removed meanwhile is
                // looked at again too.
                if (negocioRegistrado(c, s->leerNegocio) != anterior) return Paso::Reintentar;
                // Counted again here, as an operation may have been queued after the first count;
                // emptying the tables then would drop rows it still refers to.
                if (pendientes(c, s->contarPendientes) > 0) return Paso::Rechazado;
                // Emptying and recording share one transaction, so the new business is not
                // recorded over the rows of the earlier one.
                for (const auto& w : s->vaciar) w.run(c);
                s->registrar.run(c);
                return Paso::Listo;
            });
        },
        tablasVaciadas());
}

}  // namespace

QCoro::Task<bool> asegurarNegocioLocal(AppDatabase& db, const std::optional<QString>& tenantId) {
    if (!tenantId || tenantId->isEmpty()) co_return true;
    const QString negocio = *tenantId;  // copied before the first suspension

    // The decision is taken again inside the writing job; two rounds only when another flow wrote in between.
    for (int ronda = 0; ronda < 3; ++ronda) {
        // Read afresh in each round. For example, "A" finds nothing recorded, another flow records
        // "B" first, and registrar answers Reintentar; the next round sees "B" and goes through
        // the count and cambiar.
        const SqlQuery consulta{.where = SyncMeta::clave.equals(kClaveNegocioLocal)};
        const auto registrado = co_await db.syncMeta().selectSingle(consulta);
        if (registrado && registrado->valor == negocio) co_return true;

        Paso paso = Paso::Reintentar;
        if (!registrado) {
            paso = co_await registrar(db, negocio);
        } else {
            const auto filtro = OperacionesPendientes::estado.equals(kPendiente);
            // An early answer that spares the writing job; the count that decides is the one
            // inside cambiar.
            if (co_await db.operacionesPendientes().count(filtro) > 0) co_return false;
            paso = co_await cambiar(db, registrado->valor, negocio);
        }
        if (paso == Paso::Listo) co_return true;
        if (paso == Paso::Rechazado) co_return false;
    }
    // Reached after three rounds that each met a changed record. It is thrown as a database
    // failure, so it is not mistaken for a refusal.
    throw DatabaseException(QStringLiteral("No se pudo registrar el negocio de la copia local"));
}

QCoro::Task<void> exigirNegocioLocal(AppDatabase& db, const std::optional<QString>& tenantId) {
    const std::optional<QString> negocio = tenantId;  // copied before the first suspension
    // A missing or empty id passes, as asegurarNegocioLocal answers true for it; database failures
    // go through unchanged.
    if (!co_await asegurarNegocioLocal(db, negocio)) throw OtroNegocioPendiente();
}
