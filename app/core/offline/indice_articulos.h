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
// job asks for it (the pull's article list), otherwise right after the job, in a transaction of its own.
//
// Used on the worker thread only, apart from construction.
#include <QString>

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

    // The FTS5 query that picks every row a LIKE with `patron` can keep ("%" and "_" are its wildcards, no escape):
    // trigrams that cover each literal run of three characters or more. None when no run is that long (then the
    // plain LIKE runs alone).
    static std::optional<QString> consulta(const QString& patron);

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
