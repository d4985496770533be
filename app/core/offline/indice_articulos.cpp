#include "core/offline/indice_articulos.h"

#include "core/offline/database_exceptions.h"
#include "core/offline/sql_transaccion.h"
#include "core/offline/sqlite_connection.h"

#include <QSet>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {

const QString kIndice = QString::fromLatin1(IndiceArticulos::kTabla);
const QString kVencida = QString::fromLatin1(IndiceArticulos::kMarcaVencida);
const QString kColumnas = QStringLiteral("descripcion, codigo_barras, codigo_interno");

// Whether the library has FTS5 with the trigram tokenizer: a throwaway table of the connection's own temp schema.
bool tieneFts5(SqliteConnection& c) {
    try {
        c.execute(QStringLiteral(
            "CREATE VIRTUAL TABLE temp.local_articulos_busqueda_prueba USING fts5(t, tokenize = 'trigram', "
            "detail = 'none')"));
        c.execute(QStringLiteral("DROP TABLE temp.local_articulos_busqueda_prueba"));
        return true;
    } catch (const SqliteException&) {
        return false;
    }
}

bool existe(SqliteConnection& c, const QString& tabla) {
    const auto filas =
        c.select(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla});
    return !filas.isEmpty() && fromSqlValue<qint64>(filas.first().value(0)) > 0;
}

qint64 entero(SqliteConnection& c, const QString& sql) {
    const auto filas = c.select(sql);
    // max() of no rows is NULL.
    return filas.isEmpty() || isSqlNull(filas.first().value(0)) ? 0 : fromSqlValue<qint64>(filas.first().value(0));
}

// A shorter run of rows goes one by one: an INSERT … SELECT into the index costs more per statement than per row.
constexpr qint64 kTramoLargo = 16;

}  // namespace

void IndiceArticulos::alAbrir(SqliteConnection& c) {
    m_disponible = false;
    m_tocadas.clear();
    if (!m_permitido || !c.api().update_hook || !c.api().get_autocommit || !tieneFts5(c)) {
        sinIndice(c);
        return;
    }
    try {
        // A file of some other schema: nothing to index.
        if (!existe(c, QStringLiteral("local_articulos"))) return;
        const bool vencida = existe(c, kVencida);
        const bool hay = existe(c, kIndice);
        if (vencida || !hay) {
            enTransaccion(c, [&] {
                if (hay) c.execute(QStringLiteral("DROP TABLE \"%1\"").arg(kIndice));
                if (vencida) c.execute(QStringLiteral("DROP TABLE \"%1\"").arg(kVencida));
                crear(c);
            });
        }
        c.observeRows([this](const char* tabla, qint64 fila) {
            if (std::strcmp(tabla, "local_articulos") == 0) m_tocadas.push_back(fila);
        });
        c.beforeCommit([this](SqliteConnection& conexion) { ponerAlDia(conexion); });
        m_disponible = true;
    } catch (const DatabaseException& e) {
        dejar(c, "no se pudo preparar", e.message());
    }
}

void IndiceArticulos::sinIndice(SqliteConnection& c) {
    // An index left by a run with FTS5 would miss what this run writes: the next such run makes it again.
    try {
        if (existe(c, kIndice) && !existe(c, kVencida))
            c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (x INTEGER)").arg(kVencida));
    } catch (const DatabaseException& e) {
        qWarning().noquote() << QStringLiteral(
                                    "Base de datos local: no se pudo marcar el índice de búsqueda como vencido: %1")
                                    .arg(e.message());
    }
}

void IndiceArticulos::crear(SqliteConnection& c) {
    // detail=none and no column sizes: the smallest index, the cheapest to write; the trigrams of a text are asked
    // for one by one, and LIKE checks the rest.
    c.execute(QStringLiteral(
                  "CREATE VIRTUAL TABLE \"%1\" USING fts5(%2, tokenize = 'trigram', detail = 'none', columnsize = 0)")
                  .arg(kIndice, kColumnas));
    c.execute(
        QStringLiteral("INSERT INTO \"%1\" (rowid, %2) SELECT rowid, %2 FROM local_articulos").arg(kIndice, kColumnas));
}

void IndiceArticulos::ponerAlDia(SqliteConnection& c) {
    if (!m_disponible || m_tocadas.empty()) return;
    std::vector<qint64> filas = std::move(m_tocadas);
    m_tocadas.clear();
    try {
        if (c.inTransaction()) {
            tomarFilas(c, std::move(filas));
        } else {
            enTransaccion(c, [&] { tomarFilas(c, std::move(filas)); });
        }
    } catch (const DatabaseException& e) {
        dejar(c, "no se pudo poner al día", e.message());
    }
}

void IndiceArticulos::tomarFilas(SqliteConnection& c, std::vector<qint64> filas) {
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    const qint64 mayor = entero(c, QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(kIndice));
    const QString borrar = QStringLiteral("DELETE FROM \"%1\" WHERE rowid BETWEEN ? AND ?").arg(kIndice);
    const QString copiarTramo =
        QStringLiteral(
            "INSERT INTO \"%1\" (rowid, %2) SELECT rowid, %2 FROM local_articulos WHERE rowid BETWEEN ? AND ?")
            .arg(kIndice, kColumnas);
    const QString leer = QStringLiteral("SELECT rowid, %1 FROM local_articulos WHERE rowid = ?").arg(kColumnas);
    const QString poner = QStringLiteral("INSERT INTO \"%1\" (rowid, %2) VALUES (?, ?, ?, ?)").arg(kIndice, kColumnas);

    // Every row told is taken again as it is now: written, changed, removed, or rolled back by its job.
    for (std::size_t i = 0; i < filas.size();) {
        std::size_t j = i + 1;
        while (j < filas.size() && filas[j] == filas[j - 1] + 1) ++j;
        const qint64 desde = filas[i];
        const qint64 hasta = filas[j - 1];
        if (desde <= mayor) c.execute(borrar, {desde, hasta});
        if (hasta - desde + 1 >= kTramoLargo) {
            c.execute(copiarTramo, {desde, hasta});
        } else {
            for (std::size_t k = i; k < j; ++k) {
                QList<SqlValue> valores;
                c.forEachRow(leer, {filas[k]}, [&](const QList<SqlValue>& v) { valores = v; });
                if (!valores.isEmpty()) c.execute(poner, valores);
            }
        }
        i = j;
    }

    // Rows removed by a REPLACE, or by emptying the table, are not told: their entries are found by count and let go.
    const qint64 articulos = entero(c, QStringLiteral("SELECT count(*) FROM local_articulos"));
    // The index's own copy of the texts, one row per entry.
    const qint64 entradas = entero(c, QStringLiteral("SELECT count(*) FROM \"%1_content\"").arg(kIndice));
    if (entradas <= articulos) return;
    QList<qint64> sobrantes;
    c.forEachRow(QStringLiteral("SELECT id FROM \"%1_content\" WHERE id NOT IN (SELECT rowid FROM local_articulos)")
                     .arg(kIndice),
                 {}, [&](const QList<SqlValue>& v) { sobrantes << fromSqlValue<qint64>(v.at(0)); });
    for (const qint64 fila : sobrantes) c.execute(borrar, {fila, fila});
}

void IndiceArticulos::dejar(SqliteConnection& c, const char* motivo, const QString& detalle) {
    m_disponible = false;
    m_tocadas.clear();
    c.observeRows(nullptr);
    qWarning().noquote() << QStringLiteral(
                                "Base de datos local: el índice de búsqueda de artículos %1 (%2); las búsquedas "
                                "siguen sin él")
                                .arg(QString::fromLatin1(motivo), detalle);
    // Not to be trusted any more: gone, or marked, so that the next opening makes it again.
    try {
        c.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(kIndice));
    } catch (const DatabaseException&) {
        try {
            c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (x INTEGER)").arg(kVencida));
        } catch (const DatabaseException&) {
            // Nothing more can be done in this run.
        }
    }
}

QStringList IndiceArticulos::trigramas(const QString& patron) {
    // Texts the tokenizer could read otherwise than LIKE does stay with LIKE.
    if (!QStringView(patron).isValidUtf16() || patron.contains(QChar(0))) return {};
    QStringList trigramas;
    QSet<QString> vistos;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= patron.size(); ++i) {
        if (i < patron.size() && patron[i] != QLatin1Char('%') && patron[i] != QLatin1Char('_')) continue;
        const QList<uint> letras = QStringView(patron).mid(inicio, i - inicio).toUcs4();
        for (qsizetype k = 0; k + 3 <= letras.size(); ++k) {
            const QString trigrama = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData() + k), 3);
            if (vistos.contains(trigrama)) continue;
            vistos.insert(trigrama);
            trigramas << trigrama;
        }
        inicio = i + 1;
    }
    return trigramas;
}

std::optional<QString> IndiceArticulos::consulta(QList<Frecuencia> frecuencias) {
    if (frecuencias.isEmpty()) return std::nullopt;
    std::stable_sort(frecuencias.begin(), frecuencias.end(),
                     [](const Frecuencia& a, const Frecuencia& b) { return a.filas < b.filas; });
    const qint64 presupuesto = kPresupuesto * frecuencias.first().filas;
    qint64 gastado = 0;
    QStringList terminos;
    for (qsizetype i = 0; i < frecuencias.size(); ++i) {
        if (i > 0) {
            gastado += frecuencias[i].filas;
            if (gastado > presupuesto) break;
        }
        QString trigrama = frecuencias[i].trigrama;
        trigrama.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        terminos << QLatin1Char('"') + trigrama + QLatin1Char('"');
    }
    return terminos.join(QLatin1Char(' '));
}

std::optional<QString> IndiceArticulos::consulta(SqliteConnection& c, const QString& patron) {
    QStringList trigramas = IndiceArticulos::trigramas(patron);
    if (trigramas.isEmpty()) return std::nullopt;
    if (trigramas.size() > kSondeos) {
        // A long text: trigrams from all along it.
        QStringList algunos;
        for (qsizetype i = 0; i < kSondeos; ++i) algunos << trigramas.at(i * trigramas.size() / kSondeos);
        trigramas = algunos;
    }
    static const SqlText kRango(
        QStringLiteral("SELECT (SELECT min(rowid) FROM local_articulos), (SELECT max(rowid) FROM "
                       "local_articulos)"));
    static const SqlText kMuestreo(
        QStringLiteral("SELECT count(*), max(rowid) FROM (SELECT rowid FROM \"%1\" WHERE \"%1\" MATCH ? LIMIT %2)")
            .arg(kIndice)
            .arg(kMuestra));
    try {
        qint64 desde = 0;
        qint64 hasta = 0;
        c.readRows(kRango, {}, [&](const SqliteRow& r) {
            desde = r.integer(0).value_or(0);
            hasta = r.integer(1).value_or(0);
        });
        QList<Frecuencia> frecuencias;
        for (const QString& trigrama : std::as_const(trigramas)) {
            QString termino = trigrama;
            termino.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            const SqlValue valor = QLatin1Char('"') + termino + QLatin1Char('"');
            qint64 filas = 0;
            qint64 ultima = 0;
            c.readRows(kMuestreo, {&valor, 1}, [&](const SqliteRow& r) {
                filas = r.integer(0).value_or(0);
                ultima = r.integer(1).value_or(0);
            });
            // The first kMuestra entries, in rowid order, reached `ultima`: as dense over the whole catalogue.
            if (filas >= kMuestra && ultima > desde)
                filas = std::max(kMuestra, kMuestra * (hasta - desde + 1) / (ultima - desde + 1));
            frecuencias.push_back({trigrama, filas});
        }
        return consulta(std::move(frecuencias));
    } catch (const DatabaseException& e) {
        qWarning().noquote() << QStringLiteral(
                                    "Base de datos local: el índice de búsqueda de artículos no respondió (%1); la "
                                    "búsqueda sigue sin él")
                                    .arg(e.message());
        return std::nullopt;
    }
}
