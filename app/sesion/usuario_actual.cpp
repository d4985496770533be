/*
 * Reduces the session state of authControllerProvider to its user, and answers from that user the
 * permission and business questions of the rest of the program. usuarioDeLaSesion does the
 * reduction for both paths: the notifier, which pushes each change to its watchers, and
 * usuarioActual, which reads on demand. The business id and the functions handed to services are
 * built on usuarioActual, so they follow the session at each call and store no user.
 */
#include "sesion/usuario_actual.h"

#include "sesion/auth_controller.h"

#include <memory>
#include <utility>

namespace {
std::optional<UserModel> usuarioDeLaSesion(const Sesion& sesion) {
    // Two kinds of absence end as none here: a null pointer when the session holds no value, and
    // an empty optional when it holds one without a user.
    const std::optional<UserModel>* usuario = sesion.valueOrNull();
    return usuario ? *usuario : std::nullopt;
}
}  // namespace

std::optional<UserModel> UsuarioActualNotifier::build(Ref& ref) {
    // Listened to, not watched: a watch would rebuild this one on the next turn, so a page would see the new user
    // after the pages that watch the session did.
    ref.listen(authControllerProvider, [this](const Sesion& sesion) { setState(usuarioDeLaSesion(sesion)); });
    return usuarioDeLaSesion(ref.read(authControllerProvider));
}

QString slugDe(Permiso permiso) {
    switch (permiso) {
    case Permiso::ingresarVentas:
        return QStringLiteral("ingresar_ventas");
    case Permiso::consultarVentas:
        return QStringLiteral("consultar_ventas");
    case Permiso::ingresarDevoluciones:
        return QStringLiteral("ingresar_devoluciones");
    case Permiso::ingresarCompras:
        return QStringLiteral("ingresar_compras");
    case Permiso::modificarArticulos:
        return QStringLiteral("modificar_articulos");
    case Permiso::verReportes:
        return QStringLiteral("ver_reportes");
    case Permiso::verHistoriaClinica:
        return QStringLiteral("ver_historia_clinica");
    case Permiso::abrirCaja:
        return QStringLiteral("abrir_caja");
    case Permiso::actualizarCaja:
        return QStringLiteral("actualizar_caja");
    case Permiso::modificarClientes:
        return QStringLiteral("modificar_clientes");
    case Permiso::modificarProveedores:
        return QStringLiteral("modificar_proveedores");
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new permission lacks its slug.
    return {};
}

bool puede(const std::optional<UserModel>& usuario, Permiso permiso) {
    return usuario && usuario->hasPermission(slugDe(permiso));
}

std::optional<UserModel> usuarioActual(ProviderContainer& container) {
    if (!container.exists(authControllerProvider)) return std::nullopt;
    return usuarioDeLaSesion(container.read(authControllerProvider));
}

std::optional<QString> negocioActualId(ProviderContainer& container) {
    const std::optional<UserModel> user = usuarioActual(container);
    return user ? user->tenantId : std::nullopt;
}

std::optional<QString> negocioActualId(Ref& ref) { return negocioActualId(ref.container()); }

std::function<std::optional<UserModel>()> usuarioActualMientrasVigente(Ref& ref) {
    // Shared by the dispose callback and the returned function, which may outlive this evaluation;
    // it captures the container's address and not `ref`.
    auto vigente = std::make_shared<bool>(true);
    ref.onDispose([vigente] { *vigente = false; });
    ProviderContainer* container = &ref.container();
    return [container, vigente]() -> std::optional<UserModel> {
        // Must come before the container is dereferenced, since the pointer may dangle once the
        // flag is false.
        if (!*vigente) return std::nullopt;
        return usuarioActual(*container);
    };
}

std::function<std::optional<QString>()> negocioActualMientrasVigente(Ref& ref) {
    auto usuario = usuarioActualMientrasVigente(ref);
    return [usuario = std::move(usuario)]() -> std::optional<QString> {
        const std::optional<UserModel> user = usuario();
        return user ? user->tenantId : std::nullopt;
    };
}
