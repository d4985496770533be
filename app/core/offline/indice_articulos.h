#pragma once
// The search index of the local articles: an FTS5 table with the trigram tokenizer over the description, the barcode
// and the internal code, each entry under the rowid of its article. It only picks candidates: a search still applies
// its LIKE to them, so it finds exactly the rows LIKE finds, in the same order.
//
// It lies outside the versioned schema: made and filled at the opening when it is missing, and left out entirely when
// the SQLite library has no FTS5 (or no trigram tokenizer): every search is then a plain LIKE and no write depends on
// it. A run without it marks an index left in the file as out of date, and the next run with FTS5 makes it again.
//
// The write jobs keep it up to date, never a trigger: the connection reports every row written to local_articulos,
// and the index takes those rows in before the job's tables are announced: inside the job's own transaction when the
// job has one (just before its COMMIT, or where the job asks for it: the pull's article list), otherwise right after
// the job, in a transaction of its own.
//
// A search asks the index how many rows hold each trigram of its text and uses the rarest ones: a trigram in every
// row (the "779" of every barcode) costs the index a list as long as the catalogue and removes no candidate.
//
// Used on the worker thread only, apart from construction.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class SqliteConnection;

class IndiceArticulos {
public:
    static constexpr const char* kTabla = "local_articulos_busqueda";
    // Left by a run without FTS5 beside an index it could not keep up to date.
    static constexpr const char* kMarcaVencida = "local_articulos_busqueda_vencida";

    // `permitido` false: behaves as with a library without FTS5.
    explicit IndiceArticulos(bool permitido = true) : m_permitido(permitido) {}

    // At every opening. Never fails the opening: a refusal leaves the index out for this run.
    void alAbrir(SqliteConnection& c);
    // Takes in the rows written since the last call: in the open transaction when there is one, else in its own.
    // A failure leaves the index out (and marked for making again) but never fails the caller's writes.
    void ponerAlDia(SqliteConnection& c);
    // Whether searches on this connection may use it now.
    bool disponible() const { return m_disponible; }

    // The trigrams of `patron`'s literal runs of three characters or more ("%" and "_" are its wildcards, no escape),
    // each once, in the order they come: every row a LIKE with `patron` keeps holds all of them. None when no run is
    // that long, or when the tokenizer could read the text otherwise than LIKE does (then the plain LIKE runs alone).
    static QStringList trigramas(const QString& patron);

    // How many entries the index holds for a trigram: exact up to kMuestra, estimated above.
    struct Frecuencia {
        QString trigrama;
        qint64 filas = 0;
        bool operator==(const Frecuencia&) const = default;
    };
    static constexpr qint64 kMuestra = 256;
    // The FTS5 query of the trigrams worth asking for: the rarest, then the next rarest while their lists together
    // stay within kPresupuesto times the rarest's. Any of them picks every row LIKE keeps; each one more costs the
    // index its list and spares LIKE the rows it leaves out, and a candidate row costs the search about as much as
    // 50 to 70 entries of a list, so the lists taken cost at most about a tenth of what the rarest alone leaves to
    // LIKE, and a common trigram is never taken beside a rare one. None for no trigrams.
    static constexpr qint64 kPresupuesto = 8;
    static std::optional<QString> consulta(QList<Frecuencia> frecuencias);
    // The query for a LIKE with `patron` on this connection, the trigrams' entries counted by the index (at most
    // kMuestra read for each, at most kSondeos trigrams asked about). None when the pattern has no trigram, or
    // when the index cannot answer (then the plain LIKE runs alone).
    static constexpr qsizetype kSondeos = 32;
    std::optional<QString> consulta(SqliteConnection& c, const QString& patron);

private:
    void sinIndice(SqliteConnection& c);
    void crear(SqliteConnection& c);
    void tomarFilas(SqliteConnection& c, std::vector<qint64> filas);
    void dejar(SqliteConnection& c, const char* motivo, const QString& detalle);

    bool m_permitido;
    bool m_disponible = false;
    // Rows of local_articulos written since the last call, as the connection told them.
    std::vector<qint64> m_tocadas;
};
