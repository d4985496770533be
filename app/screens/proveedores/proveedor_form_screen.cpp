/*
 * Collects a supplier's data in the shared third-party form and writes it through the repository.
 * Whether m_proveedor holds a value decides everything that differs between the two modes: title,
 * active flag, prefilled texts, and update or create. cuerpo() turns the fields into JSON and
 * enviar() sends that JSON, then marks the affected providers as stale.
 */
#include "screens/proveedores/proveedor_form_screen.h"

#include "core/navigation/tras_escribir.h"
#include "providers/proveedores_providers.h"

#include <utility>

namespace {

using T = AppTextField::KeyboardType;

// The repository is copied into the request, which runs to its end even if the form closes meanwhile.
QCoro::Task<void> escribirProveedor(ProveedoresRepository repo, std::optional<QString> id, Json cuerpo) {
    // The id alone picks the operation: with one the supplier is updated, without one a new one is
    // created.
    if (id)
        co_await repo.actualizar(*id, std::move(cuerpo));
    else
        co_await repo.crear(std::move(cuerpo));
}

}  // namespace

// The base class is initialised before the members, so it reads `proveedor` before it is moved
// into m_proveedor; the body must then use the member.
ProveedorFormScreen::ProveedorFormScreen(std::optional<ProveedorModel> proveedor, QWidget* parent)
    : FormularioDeTercero({.objectName = QStringLiteral("ProveedorFormScreen"),
                           .titulo = proveedor ? QStringLiteral("Editar proveedor") : QStringLiteral("Nuevo proveedor"),
                           .activo = proveedor ? std::optional<bool>(proveedor->activo) : std::nullopt},
                          parent),
      m_proveedor(std::move(proveedor)) {
    m_cuit = agregarCampo(QStringLiteral("CUIT"), "cuit", "cuit");
    m_contacto = agregarCampo(QStringLiteral("Contacto"), "contacto", "contacto", Lugar::alLado);
    m_direccion = agregarCampo(QStringLiteral("Dirección"), "direccion", "direccion");
    m_telefono = agregarCampo(QStringLiteral("Teléfono"), "telefono", "telefono", Lugar::debajo, T::phone);
    m_email = agregarCampo(QStringLiteral("Email"), "email", "email", Lugar::alLado, T::email);
    // A new supplier keeps its fields blank; what follows only prefills an edit.
    if (!m_proveedor) return;
    const ProveedorModel& p = *m_proveedor;
    nombre()->setText(p.nombre);
    m_cuit->setText(p.cuit.value_or(QString()));
    m_contacto->setText(p.contacto.value_or(QString()));
    m_direccion->setText(p.direccion.value_or(QString()));
    m_telefono->setText(p.telefono.value_or(QString()));
    m_email->setText(p.email.value_or(QString()));
}

std::optional<Json> ProveedorFormScreen::cuerpo() {
    Json b = Json::object();
    // The name is put in whatever it holds, without its outer spaces: " Sur " is sent as "Sur".
    b["nombre"] = nombre()->text().trimmed().toStdString();
    siNoVacio(b, "cuit", m_cuit);
    siNoVacio(b, "contacto", m_contacto);
    siNoVacio(b, "direccion", m_direccion);
    siNoVacio(b, "telefono", m_telefono);
    siNoVacio(b, "email", m_email);
    return b;
}

QCoro::Task<void> ProveedorFormScreen::enviar(Json cuerpo) {
    // Taken as a value here because the callback below may run after the form is gone; it captures
    // the id and not `this`.
    const std::optional<QString> id = m_proveedor ? std::optional<QString>(m_proveedor->id) : std::nullopt;
    return trasEscribir(escribirProveedor(ref().read(proveedoresRepositoryProvider), id, std::move(cuerpo)),
                        ref().container(), [id](ProviderContainer& c) {
                            if (id) c.invalidate(proveedorDetailProvider(*id));
                            c.invalidate(proveedoresListProvider);
                        });
}
