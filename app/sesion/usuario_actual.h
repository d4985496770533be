#pragma once
// The signed-in user, as everything outside the session reads it. The session itself (AuthController in
// sesion/auth_controller.h) is for the pages that act on it: sign in, choose a business, sign out.
//
// - usuarioActualProvider: the user of the session (kept while the session reloads), or none; told synchronously
//   of every change of the session, like a watch of the session itself. A page shows it and checks permissions
//   with puede():
//     m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
//         m_anular->setVisible(puede(u, Permiso::ingresarDevoluciones));
//     });
// - usuarioActual / negocioActualId: the same user (and its business) read without watching and without starting
//   the session's restore, for services and repositories, which read it at each call rather than following it.
//
// This header names no controller: the data providers read the business through it.
#include "core/state/state.h"
#include "models/user_model.h"

#include <QString>

#include <functional>
#include <optional>

class UsuarioActualNotifier : public Notifier<std::optional<UserModel>> {
public:
    // The user of the session now; then every change of the session (loading and errors included) sets the user
    // it leaves.
    std::optional<UserModel> build(Ref& ref) override;
};

inline const auto usuarioActualProvider =
    NotifierProvider<UsuarioActualNotifier>().named(QStringLiteral("usuarioActual"));

// The permissions the pages check, each named once here with the backend's slug.
enum class Permiso {
    ingresarVentas,        // "ingresar_ventas"
    consultarVentas,       // "consultar_ventas"
    ingresarDevoluciones,  // "ingresar_devoluciones"
    ingresarCompras,       // "ingresar_compras"
    modificarArticulos,    // "modificar_articulos"
    verReportes,           // "ver_reportes"
    verHistoriaClinica,    // "ver_historia_clinica"
    abrirCaja,             // "abrir_caja"
    actualizarCaja,        // "actualizar_caja"
    modificarClientes,     // "modificar_clientes"
    modificarProveedores,  // "modificar_proveedores"
};

QString slugDe(Permiso permiso);

// The one permission check: without a user every permission counts as absent; the business owner holds them all
// (UserModel::hasPermission).
bool puede(const std::optional<UserModel>& usuario, Permiso permiso);

// The signed-in user, or none; read without watching (and without starting the restore when nothing asked for
// the session yet).
std::optional<UserModel> usuarioActual(ProviderContainer& container);
// The id of that user's business; none without a user or when its record carries no business id.
std::optional<QString> negocioActualId(ProviderContainer& container);
std::optional<QString> negocioActualId(Ref& ref);

// The same two reads for a repository or service built by a provider in `ref`: they read the container at each
// call while the evaluation that made them lasts, and answer none once it was disposed (a call that finishes
// after its container went away, as at the end of the process or of a test, reaches into nothing).
std::function<std::optional<UserModel>()> usuarioActualMientrasVigente(Ref& ref);
std::function<std::optional<QString>()> negocioActualMientrasVigente(Ref& ref);
