#include "repositories/articulos_repository.h"

#include "core/formato/fechas.h"
#include "core/network/api_error.h"
#include "core/network/primero_en_linea.h"
#include "core/offline/app_database.h"
#include "core/offline/negocio_local.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

void exigirObjeto(const Json& body) {
    if (!body.is_object()) throw std::invalid_argument("El cuerpo de un artículo debe ser un objeto JSON.");
}

// The LIKE pattern of the search box's text: none for a blank one (every row). Bound, never spliced; the user's "%"
// and "_" stay wildcards.
std::optional<QString> patronDe(const std::optional<QString>& search) {
    const QString texto = search ? search->trimmed() : QString();
    if (texto.isEmpty()) return std::nullopt;
    return QLatin1Char('%') + texto + QLatin1Char('%');
}

QCoro::Task<ListaDeArticulos> comoLista(QCoro::Task<PaginatedResponse<ArticuloModel>> pagina) {
    co_return ListaDeArticulos(co_await std::move(pagina));
}

}  // namespace

// Where a local list's rows are read again: the repository's state of its search, and the search's text.
struct ListaDeArticulos::Local {
    std::shared_ptr<const ArticulosRepository::Estado> estado;
    std::optional<QString> search;
};

const IdsDeFilas& ListaDeArticulos::ids() const {
    static const IdsDeFilas ninguno;
    return m_ids ? *m_ids : ninguno;
}

QCoro::Task<QList<std::optional<ArticuloModel>>> ListaDeArticulos::leer(QList<QString> ids,
                                                                        std::stop_token parar) const {
    if (!m_local) co_return QList<std::optional<ArticuloModel>>(ids.size());
    const auto local = m_local;
    const QDate hoy = ArticulosRepository::hoyDe(*local->estado);
    co_return co_await local->estado->db->localArticulos().leerPorIds(
        std::move(ids),
        [hoy](const LocalArticulo& fila) { return ArticulosRepository::articuloModelFromLocal(fila, hoy); },
        std::move(parar));
}

QCoro::Task<ListaDeArticulos> ListaDeArticulos::releer(qsizetype desde, qsizetype cuantas,
                                                       std::stop_token parar) const {
    if (!m_local) co_return *this;
    const auto local = m_local;
    co_return co_await ArticulosRepository::buscarIdsLocal(local->estado, local->search, desde, cuantas,
                                                           std::move(parar));
}

QMetaObject::Connection ListaDeArticulos::alCambiar(QObject* contexto, std::function<void()> cambio) const {
    if (!m_local) return {};
    return QObject::connect(m_local->estado->db.get(), &SqlDatabase::tablesUpdated, contexto,
                            [cambio = std::move(cambio)](const QSet<QString>& tablas) {
                                if (tablas.contains(LocalArticulos::schema().info().name())) cambio();
                            });
}

ArticulosRepository::ArticulosRepository(ArticulosApiService api, std::shared_ptr<AppDatabase> db,
                                         NegocioActual negocioActual, std::shared_ptr<const Clock> clock)
    : Repositorio(std::move(api)) {
    if (!clock) clock = std::shared_ptr<const Clock>(&SystemClock::instance(), [](const Clock*) {});
    m_estado = std::make_shared<const Estado>(Estado{std::move(db), std::move(negocioActual), std::move(clock),
                                                     std::make_shared<SqlResultPool<ArticuloModel>>()});
}

QCoro::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listar(std::optional<QString> search,
                                                                          std::optional<qint64> limiteOffline) const {
    const auto estado = m_estado;
    // No answer at all: the search box keeps working on the local copy.
    co_return co_await primeroEnLinea([&] { return api().listar(search); },
                                      [&] { return buscarLocal(estado, search, limiteOffline); });
}

QCoro::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listarOffline(std::optional<QString> search,
                                                                                 std::optional<qint64> limite) const {
    return buscarLocal(m_estado, std::move(search), limite);
}

QCoro::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::buscarLocal(std::shared_ptr<const Estado> estado,
                                                                               std::optional<QString> search,
                                                                               std::optional<qint64> limite) {
    AppDatabase& db = *estado->db;
    // The local copy holds one business at a time; a refusal reads as an empty copy.
    const std::optional<QString> negocio = estado->negocioActual ? estado->negocioActual() : std::nullopt;
    if (!co_await asegurarNegocioLocal(db, negocio)) co_return PaginatedResponse<ArticuloModel>({}, 1, 1);

    const std::optional<QString> patron = patronDe(search);
    // The rows become articles on the worker: this thread only gets the finished list.
    const QDate hoy = hoyDe(*estado);
    QList<ArticuloModel> articulos = co_await db.localArticulos().buscar(
        patron, limite, [hoy](const LocalArticulo& fila) { return articuloModelFromLocal(fila, hoy); },
        estado->resultados);
    co_return PaginatedResponse<ArticuloModel>(std::move(articulos), 1, 1);
}

QCoro::Task<ListaDeArticulos> ArticulosRepository::listarCatalogo(std::optional<QString> search,
                                                                  std::stop_token parar) const {
    const auto estado = m_estado;
    co_return co_await primeroEnLinea([&] { return comoLista(api().listar(search)); },
                                      [&] { return buscarIdsLocal(estado, search, 0, kFilasALaMano, parar); });
}

QCoro::Task<ListaDeArticulos> ArticulosRepository::buscarIdsLocal(std::shared_ptr<const Estado> estado,
                                                                  std::optional<QString> search, qsizetype desde,
                                                                  qsizetype cuantas, std::stop_token parar) {
    AppDatabase& db = *estado->db;
    // As buscarLocal: a copy refused for this business is searched as an empty one.
    const std::optional<QString> negocio = estado->negocioActual ? estado->negocioActual() : std::nullopt;
    if (!co_await asegurarNegocioLocal(db, negocio)) co_return ListaDeArticulos();

    const std::optional<QString> patron = patronDe(search);
    const QDate hoy = hoyDe(*estado);
    auto encontrados = co_await db.localArticulos().buscarIds(
        patron, desde, cuantas, [hoy](const LocalArticulo& fila) { return articuloModelFromLocal(fila, hoy); },
        std::move(parar));
    // The records at hand run without a gap from `desde`: the list's rows are read in the same job, so all are found.
    QList<ArticuloModel> registros;
    registros.reserve(encontrados.primeras.size());
    for (auto& r : encontrados.primeras) {
        if (!r) break;
        registros.append(std::move(*r));
    }
    auto ids = std::make_shared<const IdsDeFilas>(std::move(encontrados.ids));
    const qsizetype primera = std::clamp<qsizetype>(desde, 0, ids->size());
    co_return ListaDeArticulos(std::make_shared<const ListaDeArticulos::Local>(ListaDeArticulos::Local{estado, search}),
                               std::move(ids), std::move(registros), primera);
}

QDate ArticulosRepository::hoyDe(const Estado& estado) { return horaArgentina(estado.clock->nowUtc()).date(); }

ArticuloModel ArticulosRepository::articuloModelFromLocal(const LocalArticulo& fila, QDate hoy) {
    ArticuloModel a;
    a.id = fila.id;
    a.descripcion = fila.descripcion;
    a.codigoBarras = fila.codigoBarras;
    a.marca = fila.marca;
    a.rubro = fila.rubro;
    a.imagenUrl = fila.imagenUrl;
    a.precioCosto = fila.precioCosto;
    a.precioVenta = fila.precioVenta;
    a.precioPromocional = fila.precioPromocional;
    // In UTC, as read from the backend's answer: the fields name the days the limits stand for.
    a.promocionDesde = fila.promocionDesde ? std::optional(fila.promocionDesde->toUTC()) : std::nullopt;
    a.promocionHasta = fila.promocionHasta ? std::optional(fila.promocionHasta->toUTC()) : std::nullopt;
    a.stockActual = fila.stockActual;
    a.stockMinimo = std::nullopt;
    a.alicuotaIva = ArticuloModel::kAlicuotaIvaPorDefecto;
    a.promocionVigente = fila.precioPromocional.has_value() &&
                         ArticuloModel::promocionEnVigor(fila.promocionDesde, fila.promocionHasta, hoy);
    a.precio = a.promocionVigente ? *fila.precioPromocional : fila.precioVenta;
    return a;
}

QCoro::Task<ArticuloModel> ArticulosRepository::crear(Json body) const {
    exigirObjeto(body);
    co_return co_await api().crear(std::move(body));
}

QCoro::Task<ArticuloModel> ArticulosRepository::actualizar(QString id, Json body) const {
    exigirObjeto(body);
    co_return co_await api().actualizar(std::move(id), std::move(body));
}

QCoro::Task<std::optional<ProductoLookupResult>> ArticulosRepository::buscarPorCodigo(QString codigo) const {
    // No path segment can carry these (the client refuses "." and ".."; an empty one names another route):
    // nothing can be known about them.
    if (codigo.isEmpty() || codigo == QLatin1String(".") || codigo == QLatin1String("..")) co_return std::nullopt;
    std::optional<ProductoLookupResult> encontrado;
    try {
        encontrado = co_await api().buscarPorCodigo(std::move(codigo));
    } catch (const ApiError& e) {
        // A 404 is the backend's answer that it does not know the code.
        if (!e.hasResponse() || e.status() != 404) throw;
    }
    co_return encontrado;
}

QString ArticulosRepository::soloElNombre(const QString& ruta) {
    // Both separators: a name picked on Windows may reach us whole.
    const qsizetype corte = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    return ruta.mid(corte + 1);
}

QCoro::Task<ImportacionArticulosResultado> ArticulosRepository::importar(QByteArray bytes,
                                                                         QString nombreDeArchivo) const {
    return api().importar(std::move(bytes), soloElNombre(nombreDeArchivo));
}
