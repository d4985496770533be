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
        c.execute(QStringLiteral("CREATE VIRTUAL TABLE temp.local_articulos_busqueda_prueba USING fts5(t, tokenize = 'trigram', "
                                 "detail = 'none')"));
        c.execute(QStringLiteral("DROP TABLE temp.local_articulos_busqueda_prueba"));
        return true;
    } catch (const SqliteException&) {
        return false;
    }
}

bool existe(SqliteConnection& c, const QString& tabla) {
    const auto filas = c.select(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla});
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
        qWarning().noquote() << QStringLiteral("Base de datos local: no se pudo marcar el índice de búsqueda como vencido: %1")
                                    .arg(e.message());
    }
}

void IndiceArticulos::crear(SqliteConnection& c) {
    // detail=none and no column sizes: the smallest index, the cheapest to write; the trigrams of a text are asked
    // for one by one, and LIKE checks the rest.
    c.execute(QStringLiteral("CREATE VIRTUAL TABLE \"%1\" USING fts5(%2, tokenize = 'trigram', detail = 'none', columnsize = 0)")
                  .arg(kIndice, kColumnas));
    c.execute(QStringLiteral("INSERT INTO \"%1\" (rowid, %2) SELECT rowid, %2 FROM local_articulos").arg(kIndice, kColumnas));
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
        QStringLiteral("INSERT INTO \"%1\" (rowid, %2) SELECT rowid, %2 FROM local_articulos WHERE rowid BETWEEN ? AND ?")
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
    c.forEachRow(QStringLiteral("SELECT id FROM \"%1_content\" WHERE id NOT IN (SELECT rowid FROM local_articulos)").arg(kIndice),
                 {}, [&](const QList<SqlValue>& v) { sobrantes << fromSqlValue<qint64>(v.at(0)); });
    for (const qint64 fila : sobrantes) c.execute(borrar, {fila, fila});
}

void IndiceArticulos::dejar(SqliteConnection& c, const char* motivo, const QString& detalle) {
    m_disponible = false;
    m_tocadas.clear();
    c.observeRows(nullptr);
    qWarning().noquote() << QStringLiteral("Base de datos local: el índice de búsqueda de artículos %1 (%2); las búsquedas "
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

std::optional<QString> IndiceArticulos::consulta(const QString& patron) {
    // Texts the tokenizer could read otherwise than LIKE does stay with LIKE.
    if (!QStringView(patron).isValidUtf16() || patron.contains(QChar(0))) return std::nullopt;
    QStringList terminos;
    QSet<QString> vistos;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= patron.size(); ++i) {
        if (i < patron.size() && patron[i] != QLatin1Char('%') && patron[i] != QLatin1Char('_')) continue;
        const QList<uint> letras = QStringView(patron).mid(inicio, i - inicio).toUcs4();
        // Trigrams side by side, and the last one: they cover the run. Every further one would cost the index a list
        // to merge (the common ones hold most of the catalogue) for rows that LIKE throws away at once anyway.
        const qsizetype n = letras.size();
        QList<qsizetype> desde;
        for (qsizetype k = 0; k + 3 <= n; k += 3) desde << k;
        if (n > 3 && n % 3 != 0) desde << n - 3;
        for (const qsizetype k : desde) {
            QString trigrama = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData() + k), 3);
            if (vistos.contains(trigrama)) continue;
            vistos.insert(trigrama);
            trigrama.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            terminos << QLatin1Char('"') + trigrama + QLatin1Char('"');
        }
        inicio = i + 1;
    }
    if (terminos.isEmpty()) return std::nullopt;
    return terminos.join(QLatin1Char(' '));
}
