// The signed-in user as the pages read it: the provider follows every change of the session in the same call
// that changes it (as a watch of the session itself did), and the one permission check.
#include "sesion/usuario_actual.h"

#include "sesion/auth_controller.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Only roles and permissions vary between tests. The id stays fixed because the first test tells
// one user from none by comparing it.
UserModel usuarioCon(QStringList roles, QStringList permisos) {
    UserModel u;
    u.id = QStringLiteral("u-7");
    u.name = QStringLiteral("Ana");
    u.roles = std::move(roles);
    u.permissions = std::move(permisos);
    return u;
}

}  // namespace

TEST(UsuarioActual, sigueALaSesionEnLaMismaLlamada) {
    const UserModel ana = usuarioCon({UserModel::kRolCajero}, {});
    // The session is overridden to start as loading without a previous value, so the first read
    // below finds no user.
    ScopedContainer c(ProviderContainerOptions{.retries = false},
                      {authControllerProvider.overrideWithValue(Sesion::loading())});
    // Holds one entry per notification. A nullopt entry means the listener ran and saw no user,
    // which differs from the listener not running at all.
    QList<std::optional<QString>> vistos;
    auto sub = c->listen(usuarioActualProvider, [&](const std::optional<UserModel>& u) {
        vistos << (u ? std::optional<QString>(u->id) : std::nullopt);
    });
    EXPECT_EQ(c->read(usuarioActualProvider), std::nullopt);

    auto& sesion = c->read(authControllerProvider.notifier());
    struct Paso {
        const char* que;
        Sesion valor;
        std::optional<QString> usuario;
    };
    // The order matters: the first three steps give the same id and the last two both give none,
    // yet each must notify. A provider that stayed silent on an equal user would fail at the
    // second step.
    const Paso pasos[] = {
        {"signed in", Sesion::data(ana), ana.id},
        {"reloading keeps the user", Sesion::loading().copyWithPrevious(Sesion::data(ana)), ana.id},
        {"a failed reload keeps it too", Sesion::error(std::runtime_error("x")).copyWithPrevious(Sesion::data(ana)),
         ana.id},
        {"a sign-in in progress has none", Sesion::loading(), std::nullopt},
        {"signed out", Sesion::data(std::nullopt), std::nullopt},
    };
    for (const Paso& p : pasos) {
        // Counting before and right after setState proves the listener ran inside the call. The
        // assertion also protects last(), which needs a non-empty list.
        const qsizetype antes = vistos.size();
        sesion.setState(p.valor);  // no event loop turn in between
        ASSERT_EQ(vistos.size(), antes + 1) << p.que;
        EXPECT_EQ(vistos.last(), p.usuario) << p.que;
        EXPECT_EQ(c->read(usuarioActualProvider).has_value(), p.usuario.has_value()) << p.que;
    }
}

TEST(UsuarioActual, puedeConElPermisoDelBackend) {
    struct Caso {
        Permiso permiso;
        const char* slug;
    };
    // Pairs each permission with the exact text a user's permission list must hold for puede to
    // grant it.
    const Caso casos[] = {
        {Permiso::ingresarVentas, "ingresar_ventas"},
        {Permiso::consultarVentas, "consultar_ventas"},
        {Permiso::ingresarDevoluciones, "ingresar_devoluciones"},
        {Permiso::ingresarCompras, "ingresar_compras"},
        {Permiso::modificarArticulos, "modificar_articulos"},
        {Permiso::verReportes, "ver_reportes"},
        {Permiso::verHistoriaClinica, "ver_historia_clinica"},
        {Permiso::abrirCaja, "abrir_caja"},
        {Permiso::actualizarCaja, "actualizar_caja"},
        {Permiso::modificarClientes, "modificar_clientes"},
        {Permiso::modificarProveedores, "modificar_proveedores"},
    };
    // Has no permissions listed, so whatever puede grants here comes from the role alone.
    const std::optional<UserModel> duenio = usuarioCon({UserModel::kRolAdminComercio}, {});
    const std::optional<UserModel> sinPermisos = usuarioCon({UserModel::kRolCajero}, {});
    for (const Caso& c : casos) {
        // Carries just the slug under test, so a slug mapped to the wrong permission makes the
        // first check fail.
        const std::optional<UserModel> conEse = usuarioCon({UserModel::kRolCajero}, {QString::fromLatin1(c.slug)});
        EXPECT_TRUE(puede(conEse, c.permiso)) << c.slug;
        EXPECT_FALSE(puede(sinPermisos, c.permiso)) << c.slug;
        EXPECT_FALSE(puede(std::nullopt, c.permiso)) << c.slug;
        EXPECT_TRUE(puede(duenio, c.permiso)) << c.slug;
    }
}
