#pragma once
// The REST calls under "/articulos". Each method issues one request and gives the raw response (the shape of core/network/rest.h); failures are
// the client's (ApiError, RutaInvalida).
#include "core/json/json.h"
#include "core/network/api_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ArticulosApiService {
public:
    explicit ArticulosApiService(std::shared_ptr<ApiClient> client);

    // GET "/articulos"; "search" only when the text is given and not empty (sent as typed, untrimmed).
    QCoro::Task<ApiResponse> listar(std::optional<QString> search) const;
    // GET "/articulos/{id}".
    QCoro::Task<ApiResponse> ver(QString id) const;
    // POST "/articulos" with the form's JSON object.
    QCoro::Task<ApiResponse> crear(Json body) const;
    // PUT "/articulos/{id}" with the form's JSON object.
    QCoro::Task<ApiResponse> actualizar(QString id, Json body) const;
    // GET "/articulos/buscar-codigo/{codigo}", the code encoded as one path segment.
    QCoro::Task<ApiResponse> buscarPorCodigo(QString codigo) const;
    // POST "/articulos/{id}/ajustar-stock" with {"cantidad", "nota"}.
    QCoro::Task<ApiResponse> ajustarStock(QString id, qint64 cantidad, QString nota) const;
    // GET "/articulos/{id}/movimientos".
    QCoro::Task<ApiResponse> movimientos(QString id) const;
    // GET "/articulos/exportar", kept as raw bytes.
    QCoro::Task<ApiResponse> exportar() const;
    // POST "/articulos/importar": multipart with one file part "archivo", the bytes under that file name.
    QCoro::Task<ApiResponse> importar(QByteArray bytes, QString fileName) const;
    // POST "/articulos/actualizar-precios-masivo" with the body as given.
    QCoro::Task<ApiResponse> actualizarPreciosMasivo(Json body) const;

private:
    std::shared_ptr<ApiClient> m_client;
};
