#pragma once
// local_articulos: the copy of the article catalogue.
#include "core/offline/indice_articulos.h"
#include "core/offline/sql_table.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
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
    LocalArticulos(SqlDatabase& db, std::shared_ptr<IndiceArticulos> indice) : SqlTable(db), m_indice(std::move(indice)) {}
    static const Schema& schema();

    // The rows whose descripcion, codigo_barras or codigo_interno is LIKE `patron` ("%" and "_" its wildcards, no
    // escape character), every row without a pattern; in SQLite's own order, at most `limite` of them, counted by the
    // statement itself. When the connection has the search index and the pattern a literal run of three characters
    // or more, the index picks the candidates and the same LIKE keeps exactly its rows. `map` and `pool` as in
    // selectMapped.
    template <typename Map>
    auto buscar(const std::optional<QString>& patron, std::optional<qint64> limite, Map map,
                std::shared_ptr<SqlResultPool<MappedOf<Map>>> pool = nullptr) const -> QCoro::Task<QList<MappedOf<Map>>> {
        auto sentencias = std::make_shared<const Busqueda>(busqueda(patron, limite));
        return runMapped(
            [sentencias, indice = m_indice, elegida = std::optional<Statement>()](SqliteConnection& c) mutable -> const Statement& {
                // Asked on the worker: the index may be missing on this connection, or have been left out meanwhile,
                // and which trigrams are worth asking for depends on what it holds now.
                if (sentencias->conIndice && indice && indice->disponible()) {
                    if (auto consulta = indice->consulta(c, sentencias->patron)) {
                        elegida = *sentencias->conIndice;
                        elegida->second.first() = std::move(*consulta);
                        return *elegida;
                    }
                }
                return sentencias->conLike;
            },
            std::move(map), std::move(pool));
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

    std::shared_ptr<IndiceArticulos> m_indice;
};

template <>
struct SqlRecordTraits<LocalArticulo> : SqlRowOf<LocalArticulos> {};
template <>
struct SqlRecordTraits<LocalArticulosCompanion> : SqlValuesOf<LocalArticulos> {};
