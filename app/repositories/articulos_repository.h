#pragma once
// The article catalogue: the REST calls read into records, and the article search, which falls back to the
// local copy of the catalogue when the backend gives no answer at all. The calls without a rule of their own
// (`ver`, `ajustarStock`, `movimientos`, `exportar`, `actualizarPreciosMasivo`) are ArticulosApiService's
// (the shape of repositories/repositorio.h).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/offline/local_articulos.h"
#include "core/platform/clock.h"
#include "models/articulo_model.h"
#include "models/producto_lookup_result.h"
#include "repositories/repositorio.h"
#include "services/articulos_api_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;

class ArticulosRepository : public Repositorio<ArticulosApiService> {
public:
    // The id of the signed-in user's business, or none.
    using NegocioActual = std::function<std::optional<QString>()>;

    // `clock` gives the time at which a local article's promotion is judged; the system clock when null.
    ArticulosRepository(ArticulosApiService api, std::shared_ptr<AppDatabase> db, NegocioActual negocioActual,
                        std::shared_ptr<const Clock> clock = nullptr);

    // GET "/articulos" read strictly into a page. Without any answer from the backend, the offline search with
    // the same text (and limit); an answer with an error status or an unreadable body reaches the caller.
    QCoro::Task<PaginatedResponse<ArticuloModel>> listar(std::optional<QString> search,
                                                         std::optional<qint64> limiteOffline = std::nullopt) const;
    // The search over the local copy alone: the rows whose description, barcode or internal code is LIKE the
    // trimmed text with "%" around it ("%" and "_" typed by the user act as wildcards; ASCII letters match in
    // either case); every row when the text is absent or blank; inactive articles included; in SQLite's own
    // order, as one page (1 of 1). The text only ever reaches SQLite as a bound value. When the local copy is
    // refused for the signed-in business it is searched as if it were empty. Without `limite` every match; with
    // it, the first that many, limited by the statement itself (a search box that shows only the first ones).
    QCoro::Task<PaginatedResponse<ArticuloModel>> listarOffline(std::optional<QString> search,
                                                                std::optional<qint64> limite = std::nullopt) const;

    // `body` must be a JSON object (the form's), else std::invalid_argument before any request; gives the stored
    // article from the answer.
    QCoro::Task<ArticuloModel> crear(Json body) const;
    QCoro::Task<ArticuloModel> actualizar(QString id, Json body) const;
    // None when the backend does not know the code (404) and, without asking it, for a code that is empty,
    // "." or ".." (no path can carry those). Every other failure, a missing answer included, reaches the caller.
    QCoro::Task<std::optional<ProductoLookupResult>> buscarPorCodigo(QString codigo) const;

    // POST "/articulos/importar" of a catalogue file under its own name only: the folders before it (up to the last
    // "/" or backslash) never leave this machine.
    QCoro::Task<ImportacionArticulosResultado> importar(QByteArray bytes, QString nombreDeArchivo) const;
    // The name of `ruta` without any folder.
    static QString soloElNombre(const QString& ruta);

    // A local row as an article at `ahora`: no minimum stock, VAT 21.0; the promotion is in effect when the
    // row has a promotional price and `ahora` lies within its dates (each inclusive, a missing one unbounded),
    // and then the promotional price is the price in effect.
    static ArticuloModel articuloModelFromLocal(const LocalArticulo& fila, const QDateTime& ahora);

private:
    struct Estado {
        std::shared_ptr<AppDatabase> db;
        NegocioActual negocioActual;
        std::shared_ptr<const Clock> clock;
        // The lists of the local search, reused and freed on the database's worker.
        std::shared_ptr<SqlResultPool<ArticuloModel>> resultados;
    };
    static QCoro::Task<PaginatedResponse<ArticuloModel>> buscarLocal(std::shared_ptr<const Estado> estado,
                                                                     std::optional<QString> search,
                                                                     std::optional<qint64> limite);

    // Every coroutine takes its own reference first: the repository may be rebuilt while a request runs.
    std::shared_ptr<const Estado> m_estado;
};
