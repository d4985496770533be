#include "repositories/arca_repository.h"

#include "core/network/api_error.h"

#include <exception>
#include <utility>

namespace {

// The "message" text of an answered error whose body is a JSON object, if it has one.
std::optional<QString> mensajeDeRechazo(const ApiError& error) {
    if (!error.hasResponse()) return std::nullopt;
    const Json* cuerpo = error.jsonBody();
    if (!cuerpo || !cuerpo->is_object()) return std::nullopt;
    const auto mensaje = cuerpo->find("message");
    if (mensaje == cuerpo->end() || !mensaje->is_string()) return std::nullopt;
    return QString::fromStdString(mensaje->get<std::string>());
}

}  // namespace

ArcaRepository::ArcaRepository(ArcaApiService api) : m_api(std::move(api)) {}

QCoro::Task<ArcaEstado> ArcaRepository::estado() const { return m_api.estado(); }

QCoro::Task<std::optional<ArcaConfiguracionModel>> ArcaRepository::configuracion() const {
    auto tarea = m_api.configuracion();
    const ApiResponse respuesta = co_await std::move(tarea);
    if (!respuesta.isJson() || !respuesta.json().is_object()) co_return std::nullopt;
    co_return ArcaConfiguracionModel::fromJson(respuesta.json());
}

QCoro::Task<ArcaConfiguracionModel> ArcaRepository::guardar(ArcaConfiguracionValores valores) const {
    return m_api.guardar(valores.toJson());
}

QCoro::Task<ArcaPedidoCertificado> ArcaRepository::pedidoCertificado() const { return m_api.pedidoCertificado(); }

QCoro::Task<ArcaConfiguracionModel> ArcaRepository::subirCertificado(QString certificado) const {
    return m_api.subirCertificado(std::move(certificado));
}

QCoro::Task<ArcaPruebaResultado> ArcaRepository::probar() const {
    std::optional<QString> rechazo;
    try {
        auto tarea = m_api.probar();
        co_return co_await std::move(tarea);
    } catch (const ApiError& e) {
        rechazo = mensajeDeRechazo(e);
        if (!rechazo) throw;
    }
    co_return ArcaPruebaResultado{*rechazo, false, {}};
}

QCoro::Task<ComprobanteArcaModel> ArcaRepository::facturar(QString ventaId) const {
    return m_api.facturar(std::move(ventaId));
}

QCoro::Task<ArcaEnlaceFactura> ArcaRepository::enlaceFactura(QString ventaId) const {
    return m_api.enlaceFactura(std::move(ventaId));
}
