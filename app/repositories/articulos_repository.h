#pragma once
// The article catalogue: the REST calls read into records, and the article search, which falls back to the
// local copy of the catalogue when the backend gives no answer at all. The calls without a rule of their own
// (`ver`, `movimientos`, `exportar`, `actualizarPreciosMasivo`) are ArticulosApiService's (the shape of
// repositories/repositorio.h).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/id_de_accion.h"
#include "core/offline/local_articulos.h"
#include "core/platform/clock.h"
#include "models/articulo_model.h"
#include "models/producto_lookup_result.h"
#include "repositories/repositorio.h"
#include "services/articulos_api_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <tuple>
#include <utility>

class AppDatabase;
class QObject;

// The catalogue page's list: one row per article, in the answer's order. The backend's answer is its page of records
// as it came. Without an answer it is the local search: the id of every matching row, and the records of some of
// them (the first rows at first); the others are read by id as they are shown (leer), so that 200,000 matches cost
// 200,000 ids, not 200,000 records.
class ListaDeArticulos {
public:
    // No row.
    ListaDeArticulos() = default;
    // The backend's page, as it came.
    explicit ListaDeArticulos(PaginatedResponse<ArticuloModel> pagina) : m_registros(pagina.data()) {}

    qsizetype size() const { return m_ids ? m_ids->size() : m_registros.size(); }
    bool isEmpty() const { return size() == 0; }
    // The records at hand, of the rows from desde() on: every one of the backend's page; of a local list, those read
    // with it.
    const QList<ArticuloModel>& data() const { return m_registros; }
    qsizetype desde() const { return m_desde; }

    // Whether it is the local search's (its rows have ids to be read by).
    bool esLocal() const { return m_local != nullptr; }
    // The id of every row, in order; empty but for a local list.
    const IdsDeFilas& ids() const;

    // Of a local list: the records of `ids` as the local copy has them now, judged at the time of this call; none for
    // an id whose row is gone since. Read on the database's worker; stopped by `parar` (StoppedException).
    QCoro::Task<QList<std::optional<ArticuloModel>>> leer(QList<QString> ids, std::stop_token parar) const;
    // Of a local list: the same search run again, with the records of `cuantas` rows from row `desde` at hand.
    QCoro::Task<ListaDeArticulos> releer(qsizetype desde, qsizetype cuantas, std::stop_token parar) const;
    // Of a local list: `cambio` runs after each write job that touches the local articles (a pull), on the
    // database's thread, while `contexto` lives.
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> cambio) const;

private:
    friend class ArticulosRepository;
    struct Local;
    ListaDeArticulos(std::shared_ptr<const Local> local, std::shared_ptr<const IdsDeFilas> ids,
                     QList<ArticuloModel> registros, qsizetype desde)
        : m_registros(std::move(registros)), m_desde(desde), m_ids(std::move(ids)), m_local(std::move(local)) {}

    QList<ArticuloModel> m_registros;
    qsizetype m_desde = 0;
    // Shared: the list is copied by every reader of its provider.
    std::shared_ptr<const IdsDeFilas> m_ids;
    std::shared_ptr<const Local> m_local;
};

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

    // The catalogue page's list: GET "/articulos" as listar sends it, the page as it comes; without any answer, the
    // offline search with the same text and no limit, as listarOffline selects it, given as the ids of its rows with
    // the records of the first kFilasALaMano. Once `parar` is requested the local search stops between two rows and
    // the task fails with StoppedException, having built no record; nothing else on the database stops with it.
    QCoro::Task<ListaDeArticulos> listarCatalogo(std::optional<QString> search, std::stop_token parar = {}) const;
    // The rows of a local list read with it: a screenful on any screen.
    static constexpr qsizetype kFilasALaMano = 64;

    // `body` must be a JSON object (the form's), else std::invalid_argument before any request; gives the stored
    // article from the answer.
    QCoro::Task<ArticuloModel> crear(Json body) const;
    QCoro::Task<ArticuloModel> actualizar(QString id, Json body) const;
    // None when the backend does not know the code (404) and, without asking it, for a code that is empty,
    // "." or ".." (no path can carry those). Every other failure, a missing answer included, reaches the caller.
    QCoro::Task<std::optional<ProductoLookupResult>> buscarPorCodigo(QString codigo) const;
    // The stock adjustment, with the "id" of the person's `accion` (core/network/id_de_accion.h): the page's retry
    // of the same adjustment keeps it, so a backend that took the first send does not move the stock twice.
    QCoro::Task<void> ajustarStock(IdDeAccion accion, QString id, qint64 cantidad, QString nota) const {
        return conIdDeAccion(std::move(accion), std::tuple(id, cantidad, nota),
                             [servicio = api(), id, cantidad, nota](QString accionId) {
                                 return servicio.ajustarStock(id, accionId, cantidad, nota);
                             });
    }

    // POST "/articulos/importar" of a catalogue file under its own name only: the folders before it (up to the last
    // "/" or backslash) never leave this machine.
    QCoro::Task<ImportacionArticulosResultado> importar(QByteArray bytes, QString nombreDeArchivo) const;
    // The name of `ruta` without any folder.
    static QString soloElNombre(const QString& ruta);

    // A local row as an article on `hoy`, the day in Argentina: no minimum stock, VAT 21.0; the promotion is in
    // effect when the row has a promotional price and `hoy` lies within its days (ArticuloModel::promocionEnVigor),
    // and then the promotional price is the price in effect.
    static ArticuloModel articuloModelFromLocal(const LocalArticulo& fila, QDate hoy);

private:
    friend class ListaDeArticulos;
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
    // The local search as a list of ids, with the records of `cuantas` rows from `desde`.
    static QCoro::Task<ListaDeArticulos> buscarIdsLocal(std::shared_ptr<const Estado> estado,
                                                        std::optional<QString> search, qsizetype desde,
                                                        qsizetype cuantas, std::stop_token parar);
    // The day in Argentina at the time of the read, on which the local rows' promotions are judged.
    static QDate hoyDe(const Estado& estado);

    // Every coroutine takes its own reference first: the repository may be rebuilt while a request runs.
    std::shared_ptr<const Estado> m_estado;
};
