#pragma once
// local_articulos: the copy of the article catalogue.
#include "core/offline/database_exceptions.h"
#include "core/offline/ids_de_filas.h"
#include "core/offline/indice_articulos.h"
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

struct LocalArticulo {
    QString id;
    std::optional<QString> codigoBarras;
    std::optional<QString> codigoInterno;
    QString descripcion;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> imagenUrl;
    qint64 precioCosto = 0;
    qint64 precioVenta = 0;
    std::optional<qint64> precioPromocional;
    std::optional<QDateTime> promocionDesde;
    std::optional<QDateTime> promocionHasta;
    bool activo = false;
    std::optional<qint64> stockActual;
    qint64 version = 0;
    bool pendienteSync = false;

    bool operator==(const LocalArticulo&) const = default;
};

struct LocalArticulosCompanion {
    Value<QString> id{};
    Value<QString> codigoBarras{};
    Value<QString> codigoInterno{};
    Value<QString> descripcion{};
    Value<QString> marca{};
    Value<QString> rubro{};
    Value<QString> imagenUrl{};
    Value<qint64> precioCosto{};
    Value<qint64> precioVenta{};
    Value<qint64> precioPromocional{};
    Value<QDateTime> promocionDesde{};
    Value<QDateTime> promocionHasta{};
    Value<bool> activo{};
    Value<qint64> stockActual{};
    Value<qint64> version{};
    Value<bool> pendienteSync{};
    Value<qint64> rowid{};

    // The insert form: the required columns; every other slot stays absent until set.
    static LocalArticulosCompanion insert(QString id, QString descripcion, qint64 precioCosto, qint64 precioVenta);

    bool operator==(const LocalArticulosCompanion&) const = default;
};

class LocalArticulos : public SqlTable<LocalArticulos, LocalArticulo, LocalArticulosCompanion> {
public:
    using SqlTable::SqlTable;
    // `indice`: the search index of the database's connection (AppDatabase's); without one every search is a LIKE.
    LocalArticulos(SqlDatabase& db, std::shared_ptr<IndiceArticulos> indice)
        : SqlTable(db), m_indice(std::move(indice)) {}
    static const Schema& schema();

    // The rows whose descripcion, codigo_barras or codigo_interno is LIKE `patron` ("%" and "_" its wildcards, no
    // escape character), every row without a pattern; in SQLite's own order, at most `limite` of them, counted by the
    // statement itself. When the connection has the search index and the pattern a literal run of three characters
    // or more, the index picks the candidates and the same LIKE keeps exactly its rows. `map` and `pool` as in
    // selectMapped.
    template <typename Map>
    auto buscar(const std::optional<QString>& patron, std::optional<qint64> limite, Map map,
                std::shared_ptr<SqlResultPool<MappedOf<Map>>> pool = nullptr) const
        -> QCoro::Task<QList<MappedOf<Map>>> {
        auto sentencias = std::make_shared<const Busqueda>(busqueda(patron, limite));
        return runMapped(
            [sentencias, indice = m_indice, elegida = std::optional<Statement>()](SqliteConnection& c) mutable
            -> const Statement& { return sentencia(c, *sentencias, indice.get(), elegida); },
            std::move(map), std::move(pool));
    }

    // What buscarIds gives: the id of every matching row, in the search's order, and what `map` made of the rows
    // asked for with them.
    template <typename T>
    struct IdsBuscados {
        IdsDeFilas ids;
        QList<T> primeras;
    };

    // The ids of the rows that buscar(patron, none) gives, in its order (the same statement, only the id read), and
    // `map` of the rows of the `cuantas` ids from position `desde`, read by id after the scan as leerPorIds reads
    // them (none for a row not found). `parar` is checked before every row: once it is requested the job ends there,
    // maps no row and fails with StoppedException. Only this job stops: what is queued after it runs as usual.
    template <typename Map>
    auto buscarIds(const std::optional<QString>& patron, qsizetype desde, qsizetype cuantas, Map map,
                   std::stop_token parar) const -> QCoro::Task<IdsBuscados<std::optional<MappedOf<Map>>>> {
        using T = std::optional<MappedOf<Map>>;
        auto sentencias = std::make_shared<const Busqueda>(busqueda(patron, std::nullopt));
        return m_db->run<IdsBuscados<T>>(
            [sentencias, indice = m_indice, desde, cuantas, map = std::move(map), parar](SqliteConnection& c) mutable {
                if (parar.stop_requested()) throw StoppedException();
                std::optional<Statement> elegida;
                const Statement& s = sentencia(c, *sentencias, indice.get(), elegida);
                IdsBuscados<T> r;
                const qsizetype esperadas = c.lastRowCount(s.first);
                r.ids.reserve(esperadas, esperadas * kBytesPorId);
                c.readRows(
                    s.first, argsOf(s.second),
                    [&](const SqliteRow& fila) { r.ids.append(fila.utf8(kColumnaId).value_or(QByteArray())); }, parar);
                if (parar.stop_requested()) throw StoppedException();
                r.ids.squeeze();
                QList<QString> ids;
                for (qsizetype i = std::max<qsizetype>(0, desde); i < std::min(desde + cuantas, r.ids.size()); ++i)
                    ids.append(r.ids.at(i));
                QList<std::optional<LocalArticulo>> filas = leerFilas(c, ids, parar);
                if (parar.stop_requested()) throw StoppedException();
                r.primeras.reserve(filas.size());
                for (auto& fila : filas) r.primeras.append(fila ? T(std::invoke(map, std::move(*fila))) : std::nullopt);
                return r;
            });
    }

    // The rows of `ids`, each made into what `map` gives (on the worker), in the order of `ids`; none for an id that
    // no row has (any more). Stopped by `parar` as buscarIds is.
    template <typename Map>
    auto leerPorIds(QList<QString> ids, Map map, std::stop_token parar = {}) const
        -> QCoro::Task<QList<std::optional<MappedOf<Map>>>> {
        using T = MappedOf<Map>;
        return m_db->run<QList<std::optional<T>>>(
            [ids = std::move(ids), map = std::move(map), parar](SqliteConnection& c) mutable {
                if (parar.stop_requested()) throw StoppedException();
                QList<std::optional<LocalArticulo>> filas = leerFilas(c, ids, parar);
                if (parar.stop_requested()) throw StoppedException();
                QList<std::optional<T>> r;
                r.reserve(filas.size());
                for (auto& fila : filas)
                    r.append(fila ? std::optional<T>(std::invoke(map, std::move(*fila))) : std::nullopt);
                return r;
            });
    }

    static constexpr SqlColumn<QString> id{"id"};
    static constexpr SqlColumn<QString> codigoBarras{"codigo_barras"};
    static constexpr SqlColumn<QString> codigoInterno{"codigo_interno"};
    static constexpr SqlColumn<QString> descripcion{"descripcion"};
    static constexpr SqlColumn<QString> marca{"marca"};
    static constexpr SqlColumn<QString> rubro{"rubro"};
    static constexpr SqlColumn<QString> imagenUrl{"imagen_url"};
    static constexpr SqlColumn<qint64> precioCosto{"precio_costo"};
    static constexpr SqlColumn<qint64> precioVenta{"precio_venta"};
    static constexpr SqlColumn<qint64> precioPromocional{"precio_promocional"};
    static constexpr SqlColumn<QDateTime> promocionDesde{"promocion_desde"};
    static constexpr SqlColumn<QDateTime> promocionHasta{"promocion_hasta"};
    static constexpr SqlColumn<bool> activo{"activo"};
    static constexpr SqlColumn<qint64> stockActual{"stock_actual"};
    static constexpr SqlColumn<qint64> version{"version"};
    static constexpr SqlColumn<bool> pendienteSync{"pendiente_sync"};

private:
    struct Busqueda {
        Statement conLike;
        // Its first value is the index's query, put there on the worker.
        std::optional<Statement> conIndice;
        QString patron;
    };
    static Busqueda busqueda(const std::optional<QString>& patron, std::optional<qint64> limite);
    // On the worker, which statement a search runs: the index may be missing on this connection, or have been left
    // out meanwhile, and which trigrams are worth asking for depends on what it holds now. `elegida` keeps the
    // statement with the index's query while it runs.
    static const Statement& sentencia(SqliteConnection& c, const Busqueda& b, IndiceArticulos* indice,
                                      std::optional<Statement>& elegida);
    // On the worker: the rows of `ids` in their order, none for an id not found; a run of them at a time, by the key.
    static QList<std::optional<LocalArticulo>> leerFilas(SqliteConnection& c, const QList<QString>& ids,
                                                         const std::stop_token& parar);

    // The id is the first column of every select of the table (the columns in declaration order).
    static constexpr int kColumnaId = 0;
    // What an id usually takes, to reserve the ids' room.
    static constexpr qsizetype kBytesPorId = 16;
    // The ids one statement looks up; a shorter run is padded with NULL, which matches nothing.
    static constexpr int kIdsPorSentencia = 64;

    std::shared_ptr<IndiceArticulos> m_indice;
};

template <>
struct SqlRecordTraits<LocalArticulo> : SqlRowOf<LocalArticulos> {};
template <>
struct SqlRecordTraits<LocalArticulosCompanion> : SqlValuesOf<LocalArticulos> {};
