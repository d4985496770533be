#pragma once
// The REST calls under "/articulos" (the shape of core/network/rest.h). Every answer is read strictly into its
// records, but the catalogue file, kept as raw bytes; failures are the client's (ApiError, RutaInvalida) or the
// record's (FormatoInvalido).
#include "core/formato/paginated_response.h"
#include "core/json/json.h"
#include "core/network/api_client.h"
#include "models/articulo_model.h"
#include "models/movimiento_stock_model.h"
#include "models/producto_lookup_result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What an import of a catalogue file changed.
struct ImportacionArticulosResultado {
    qint64 actualizados = 0;
    QStringList noEncontrados;

    bool operator==(const ImportacionArticulosResultado&) const = default;
};

class ArticulosApiService {
public:
    explicit ArticulosApiService(std::shared_ptr<ApiClient> client);

    // GET "/articulos"; "search" only when the text is given and not empty (sent as typed, untrimmed): a page.
    QCoro::Task<PaginatedResponse<ArticuloModel>> listar(std::optional<QString> search) const;
    // GET "/articulos/{id}".
    QCoro::Task<ArticuloModel> ver(QString id) const;
    // POST "/articulos" with the form's JSON object: the stored article.
    QCoro::Task<ArticuloModel> crear(Json body) const;
    // PUT "/articulos/{id}" with the form's JSON object.
    QCoro::Task<ArticuloModel> actualizar(QString id, Json body) const;
    // GET "/articulos/buscar-codigo/{codigo}", the code encoded as one path segment.
    QCoro::Task<ProductoLookupResult> buscarPorCodigo(QString codigo) const;
    // POST "/articulos/{id}/ajustar-stock" with {"id": `accionId` (the person's action, core/network/id_de_accion.h),
    // "cantidad", "nota"}; the answer is not read.
    QCoro::Task<void> ajustarStock(QString id, QString accionId, qint64 cantidad, QString nota) const;
    // GET "/articulos/{id}/movimientos": the answer's "data" list, in the order received.
    QCoro::Task<QList<MovimientoStockModel>> movimientos(QString id) const;
    // GET "/articulos/exportar": the catalogue file built by the backend, raw bytes (empty when there is no body).
    QCoro::Task<QByteArray> exportar() const;
    // POST "/articulos/importar": multipart with one file part "archivo", the bytes under that file name; the
    // answer's "actualizados" and "no_encontrados".
    QCoro::Task<ImportacionArticulosResultado> importar(QByteArray bytes, QString fileName) const;
    // POST "/articulos/actualizar-precios-masivo" with {"marca", "rubro", "campo", "tipo", "valor"} (brand and
    // category null when not given: the whole catalogue); `campo` "precio_venta" or "precio_costo", `tipo`
    // "porcentaje" (whole percent, negative lowers) or "monto" (cents). How many articles changed ("actualizados").
    QCoro::Task<qint64> actualizarPreciosMasivo(QString campo, std::optional<QString> marca,
                                                std::optional<QString> rubro, QString tipo, qint64 valor) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
