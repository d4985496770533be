/*
 * Feeds a supplier's page from four sources: the signed-in user, the current account, the
 * purchases and the supplier itself. Each is watched on its own, so one part can be drawn or read
 * again without the others. The last supplier loaded stays in m_proveedor, from which editar()
 * fills the form. Changes come back by invalidating providers, never by patching what is on
 * screen.
 */
#include "screens/proveedores/proveedor_detail_screen.h"

#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/widgets/async_pane.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/compra_list_item.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

namespace {

DetalleConCuenta::Textos textosDelProveedor() {
    return {QStringLiteral("Detalle del proveedor"), QStringLiteral("Historial de compras"),
            QStringLiteral("Todavía no tiene compras."), QStringLiteral("Error al cargar compras: ")};
}

}  // namespace

ProveedorDetailScreen::ProveedorDetailScreen(QString proveedorId, QWidget* parent)
    : DetalleConCuenta(textosDelProveedor(), parent), m_proveedorId(std::move(proveedorId)) {
    setObjectName(QStringLiteral("ProveedorDetailScreen"));

    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        // One permission decides both flags, and they are worked out again whenever the watched
        // user changes.
        const bool modifica = puede(usuario, Permiso::modificarProveedores);
        setPermisos(modifica, modifica);
    });
    m_ref.watch(proveedorCuentaCorrienteProvider(m_proveedorId),
                [this](const AsyncValue<ProveedorCuentaCorrienteModel>& v) {
                    renderCuentaDe<ProveedorCuentaCorrienteModel>(v, [](const ProveedorCuentaCorrienteModel& m) {
                        // The nullopt stands where a limit would go, between the balance and the
                        // movements.
                        return Cuenta{m.saldo, std::nullopt, m.movimientos.data()};
                    });
                });
    m_ref.watch(proveedorComprasProvider(m_proveedorId), [this](const AsyncValue<PaginatedResponse<CompraModel>>& v) {
        renderHistorialDe<CompraModel>(v, [this](const CompraModel& compra) -> QWidget* {
            // Copied out because the row's callback runs later, when the reference to the purchase
            // may no longer be valid.
            const QString id = compra.id;
            return new CompraListItem(
                compra, [this, id] { abrirYRecargar(this, crearPagina(DetalleDeCompra{id}), [this] { recargar(); }); });
        });
    });
    panel()->watch(m_ref, proveedorDetailProvider(m_proveedorId), [this](const ProveedorModel& p) { render(p); });
    m_ref.watch(proveedorDetailProvider(m_proveedorId), [this](const AsyncValue<ProveedorModel>& v) {
        // While a reload has no value to offer, the earlier supplier is kept, so editar() still
        // has something to open.
        if (const ProveedorModel* p = v.valueOrNull()) m_proveedor = *p;
    });
}

void ProveedorDetailScreen::render(const ProveedorModel& p) {
    m_proveedor = p;
    QList<QPair<QString, QString>> lineas;
    // Adds a line only for a value that is present and not empty: a phone "123" gives "Teléfono:
    // 123", a missing one leaves no gap. The order of the calls is the order of the lines.
    const auto si = [&](const std::optional<QString>& valor, const QString& prefijo, const QString& nombre) {
        if (valor && !valor->isEmpty()) lineas.append({prefijo + *valor, nombre});
    };
    si(p.cuit, QStringLiteral("CUIT: "), QStringLiteral("cuit"));
    si(p.contacto, QStringLiteral("Contacto: "), QStringLiteral("contacto"));
    si(p.direccion, QStringLiteral("Dirección: "), QStringLiteral("direccion"));
    si(p.telefono, QStringLiteral("Teléfono: "), QStringLiteral("telefono"));
    si(p.email, QStringLiteral("Email: "), QStringLiteral("email"));
    renderDatos(p.nombre, p.activo, lineas);
}

void ProveedorDetailScreen::editar() {
    // Until the supplier has loaded once there is nothing to fill the form with.
    if (!m_proveedor) return;
    // Whatever the form hands back, the page shows the supplier as it now is.
    abrirYRecargar(this, new ProveedorFormScreen(std::optional<ProveedorModel>(*m_proveedor)),
                   [this] { m_ref.invalidate(proveedorDetailProvider(m_proveedorId)); });
}

// A purchase opened from the history may have been voided: everything the page shows is read again.
void ProveedorDetailScreen::recargar() {
    m_ref.invalidate(proveedorDetailProvider(m_proveedorId));
    m_ref.invalidate(proveedorCuentaCorrienteProvider(m_proveedorId));
    m_ref.invalidate(proveedorComprasProvider(m_proveedorId));
}

QCoro::Task<void> ProveedorDetailScreen::pedidoDePago(IdDeAccion accion, const PagoCtaCte& pago) {
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](ProveedoresRepository repo, IdDeAccion accion, QString id, PagoCtaCte pago) -> QCoro::Task<void> {
        // The lambda captures nothing and takes everything as by-value parameters: those live in
        // the coroutine's frame, whereas captures would die with the lambda when pedidoDePago()
        // returns.
        co_await repo.registrarPago(std::move(accion), std::move(id), pago.formaPago, pago.monto, pago.nota);
    };
    // A copy of its own, so that the callback below needs neither this page nor its m_ref; it
    // works through the container it is given.
    const QString id = m_proveedorId;
    return trasEscribir(
        pedido(m_ref.read(proveedoresRepositoryProvider), std::move(accion), id, pago), m_ref.container(),
        [id](ProviderContainer& c) { c.invalidate(proveedorCuentaCorrienteProvider(id)); }, esEscrituraIncierta);
}
