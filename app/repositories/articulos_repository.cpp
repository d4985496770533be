#include "repositories/articulos_repository.h"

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

}  // namespace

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
    co_return co_await primeroEnLinea(
        [&] { return api().listar(search); },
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
    auto asegurar = asegurarNegocioLocal(db, negocio);
    if (!co_await std::move(asegurar)) co_return PaginatedResponse<ArticuloModel>({}, 1, 1);

    const QString texto = search ? search->trimmed() : QString();
    // Bound, never spliced; the user's "%" and "_" stay wildcards.
    std::optional<QString> patron;
    if (!texto.isEmpty()) patron = QLatin1Char('%') + texto + QLatin1Char('%');
    // The rows become articles on the worker: this thread only gets the finished list. The time is compared as an
    // instant; in UTC it needs no time-zone look-up per comparison.
    const QDateTime ahora = estado->clock->nowLocal().toUTC();
    auto select = db.localArticulos().buscar(
        patron, limite, [ahora](const LocalArticulo& fila) { return articuloModelFromLocal(fila, ahora); }, estado->resultados);
    QList<ArticuloModel> articulos = co_await std::move(select);
    co_return PaginatedResponse<ArticuloModel>(std::move(articulos), 1, 1);
}

ArticuloModel ArticulosRepository::articuloModelFromLocal(const LocalArticulo& fila, const QDateTime& ahora) {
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
    a.promocionDesde = fila.promocionDesde;
    a.promocionHasta = fila.promocionHasta;
    a.stockActual = fila.stockActual;
    a.stockMinimo = std::nullopt;
    a.alicuotaIva = ArticuloModel::kAlicuotaIvaPorDefecto;
    a.promocionVigente = fila.precioPromocional.has_value() && (!fila.promocionDesde || *fila.promocionDesde <= ahora) &&
                         (!fila.promocionHasta || *fila.promocionHasta >= ahora);
    a.precio = a.promocionVigente ? *fila.precioPromocional : fila.precioVenta;
    return a;
}

QCoro::Task<ArticuloModel> ArticulosRepository::crear(Json body) const {
    exigirObjeto(body);
    auto tarea = api().crear(std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<ArticuloModel> ArticulosRepository::actualizar(QString id, Json body) const {
    exigirObjeto(body);
    auto tarea = api().actualizar(std::move(id), std::move(body));
    co_return co_await std::move(tarea);
}

QCoro::Task<std::optional<ProductoLookupResult>> ArticulosRepository::buscarPorCodigo(QString codigo) const {
    // No path segment can carry these (the client refuses "." and ".."; an empty one names another route):
    // nothing can be known about them.
    if (codigo.isEmpty() || codigo == QLatin1String(".") || codigo == QLatin1String("..")) co_return std::nullopt;
    std::optional<ProductoLookupResult> encontrado;
    try {
        auto tarea = api().buscarPorCodigo(std::move(codigo));
        encontrado = co_await std::move(tarea);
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

QCoro::Task<ImportacionArticulosResultado> ArticulosRepository::importar(QByteArray bytes, QString nombreDeArchivo) const {
    return api().importar(std::move(bytes), soloElNombre(nombreDeArchivo));
}
