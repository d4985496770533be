/*
 * Sends the catalogue's requests and reads the answers, pairing each client call with the rest
 * helper that suits its answer: a record, a page, a list inside an envelope, raw bytes or nothing.
 * Two local readers cover the answers that have no model of their own. The methods return the
 * helper's task without awaiting it and keep nothing between calls.
 */
#include "services/articulos_api_service.h"

#include "core/json/lectura.h"
#include "core/network/api_endpoints.h"
#include "core/network/rest.h"

#include <utility>

namespace {

ImportacionArticulosResultado importacionDe(const Json& cuerpo) {
    ImportacionArticulosResultado resultado;
    resultado.actualizados = leer::entero(cuerpo, "actualizados");
    // The lambda picks the one-argument form of leer::texto, which reads the list's element itself
    // and not a key of an object.
    resultado.noEncontrados = leer::lista(cuerpo, "no_encontrados", [](const Json& v) { return leer::texto(v); });
    return resultado;
}

qint64 actualizadosDe(const Json& cuerpo) { return leer::entero(cuerpo, "actualizados"); }

}  // namespace

ArticulosApiService::ArticulosApiService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PaginatedResponse<ArticuloModel>> ArticulosApiService::listar(std::optional<QString> search) const {
    // noVacio turns an empty text into an absent one, and consulta then leaves the key out. pagina
    // wraps the reader of one article into a reader of a whole page.
    return rest::leido(m_client->get(QStringLiteral("/articulos"), rest::consulta({{"search", rest::noVacio(search)}})),
                       rest::pagina(&ArticuloModel::fromJson));
}

QCoro::Task<ArticuloModel> ArticulosApiService::ver(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::articulo(id)), &ArticuloModel::fromJson);
}

QCoro::Task<ArticuloModel> ArticulosApiService::crear(Json body) const {
    return rest::leido(m_client->post(QStringLiteral("/articulos"), std::move(body)), &ArticuloModel::fromJson);
}

QCoro::Task<ArticuloModel> ArticulosApiService::actualizar(QString id, Json body) const {
    return rest::leido(m_client->put(ApiEndpoints::articulo(id), std::move(body)), &ArticuloModel::fromJson);
}

QCoro::Task<ProductoLookupResult> ArticulosApiService::buscarPorCodigo(QString codigo) const {
    return rest::leido(m_client->get(ApiEndpoints::articuloBuscarCodigo(codigo)), &ProductoLookupResult::fromJson);
}

QCoro::Task<void> ArticulosApiService::ajustarStock(QString id, QString accionId, qint64 cantidad, QString nota) const {
    // Two ids are in play: the article's goes in the path and the action's in the body. For
    // article "7" and action "a1" the path carries 7 and the body has "id": "a1".
    return rest::sinCuerpo(m_client->post(ApiEndpoints::articuloAjustarStock(id),
                                          Json{{"id", accionId}, {"cantidad", cantidad}, {"nota", nota}}));
}

QCoro::Task<QList<MovimientoStockModel>> ArticulosApiService::movimientos(QString id) const {
    return rest::leido(m_client->get(ApiEndpoints::articuloMovimientos(id)),
                       rest::listaEn("data", &MovimientoStockModel::fromJson));
}

QCoro::Task<QByteArray> ArticulosApiService::exportar() const {
    // The empty braces fill the query's place so that the third argument can ask for bytes; crudo
    // then passes them on without reading them as JSON.
    return rest::crudo(m_client->get(QStringLiteral("/articulos/exportar"), {}, ResponseFormat::Bytes));
}

QCoro::Task<ImportacionArticulosResultado> ArticulosApiService::importar(QByteArray bytes, QString fileName) const {
    MultipartForm form;
    // The part carries no media type: the backend goes by the file's name.
    form.addFile(QStringLiteral("archivo"), std::move(fileName), QByteArray(), std::move(bytes));
    return rest::leido(m_client->post(QStringLiteral("/articulos/importar"), std::move(form)), &importacionDe);
}

QCoro::Task<qint64> ArticulosApiService::actualizarPreciosMasivo(QString campo, std::optional<QString> marca,
                                                                 std::optional<QString> rubro, QString tipo,
                                                                 qint64 valor) const {
    // Unlike the search in listar, a missing brand or category is sent as an explicit null. With
    // no brand, category "X", "precio_venta", "porcentaje" and -10, the body has "marca": null and
    // "rubro": "X", and lowers the sale prices of that category by 10 percent.
    return rest::leido(
        m_client->post(QStringLiteral("/articulos/actualizar-precios-masivo"), Json{{"marca", rest::oNulo(marca)},
                                                                                    {"rubro", rest::oNulo(rubro)},
                                                                                    {"campo", campo},
                                                                                    {"tipo", tipo},
                                                                                    {"valor", valor}}),
        &actualizadosDe);
}
