#pragma once
// The repository of documents that turn into a sale (quotes, delivery notes): every call is the service's but the
// conversion, which reads this device's id first, so a failure to read it fails the conversion before any request,
// and carries the "id" of the person's action (core/network/id_de_accion.h): the page's retry of the same
// conversion keeps it, so a backend that made the sale answers that sale again. The service answers
// `convertirAVenta(id, accionId, formaPago, deviceId)` with the sale the backend made (a receipt "X").
//
// A conversion refused (an answer 4xx) after an earlier conversion of the same document got no answer, or one that
// could not be read, may be refused because that one was done: the document is read, and when it says it was
// converted into a sale, that sale is the conversion's result, as if its answer had come.
//
//   class RemitosRepository : public RepositorioConVenta<RemitosApiService> {
//   public:
//       using RepositorioConVenta::RepositorioConVenta;
//   };
//
// The repository must outlive the conversion (its provider does; callers hold it while awaiting).
#include "core/json/json.h"
#include "core/network/api_error.h"
#include "core/network/id_de_accion.h"
#include "core/network/validation_errors.h"
#include "models/venta_model.h"
#include "repositories/id_del_dispositivo.h"
#include "repositories/repositorio.h"
#include "services/secure_storage_service.h"
#include "services/ventas_api_service.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

template <typename Servicio>
class RepositorioConVenta : public Repositorio<Servicio> {
public:
    RepositorioConVenta(Servicio api, SecureStorageService storage, VentasApiService ventas)
        : Repositorio<Servicio>(std::move(api)), m_storage(std::move(storage)), m_ventas(std::move(ventas)) {}

    QCoro::Task<VentaModel> convertirAVenta(IdDeAccion accion, QString id, QString formaPago) {
        return conIdDeAccion(std::move(accion), std::tuple(id, formaPago), [this, id, formaPago](QString accionId) {
            return conIdDelDispositivo(m_storage, [this, id, formaPago, accionId](const QString& deviceId) {
                return enviarConversion(id, accionId, formaPago, deviceId);
            });
        });
    }

private:
    QCoro::Task<VentaModel> enviarConversion(QString id, QString accionId, QString formaPago, QString deviceId) {
        std::exception_ptr fallo;
        bool rechazada = false;
        try {
            VentaModel venta = co_await this->api().convertirAVenta(id, accionId, formaPago, deviceId);
            m_inciertas->remove(id);
            co_return venta;
        } catch (const ApiError& e) {
            fallo = std::current_exception();
            rechazada = e.hasResponse() && e.status() >= 400 && e.status() < 500;
        } catch (...) {
            fallo = std::current_exception();
        }
        if (esEscrituraIncierta(fallo)) {
            m_inciertas->insert(id);
        } else if (rechazada && m_inciertas->contains(id)) {
            std::optional<VentaModel> hecha = co_await ventaYaHecha(id);
            if (hecha) co_return std::move(*hecha);
        }
        std::rethrow_exception(fallo);
    }

    // The sale of the document `id` when it reads as converted; none when it does not, or cannot be read.
    QCoro::Task<std::optional<VentaModel>> ventaYaHecha(QString id) {
        std::optional<VentaModel> venta;
        try {
            const auto documento = co_await this->api().ver(id);
            if (documento.estaConvertido() && documento.ventaId) {
                venta = co_await m_ventas.ver(*documento.ventaId);
            }
        } catch (const std::exception& e) {
            qInfo().noquote() << QStringLiteral("convertirAVenta: no se pudo leer si %1 ya se convirtió: %2")
                                     .arg(id, textoParaElRegistro(QString::fromUtf8(e.what())));
        }
        if (venta) m_inciertas->remove(id);
        co_return venta;
    }

    SecureStorageService m_storage;
    VentasApiService m_ventas;
    // The documents whose last conversion got no answer, or one that could not be read; shared by the copies.
    std::shared_ptr<QSet<QString>> m_inciertas = std::make_shared<QSet<QString>>();
};
