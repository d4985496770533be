#pragma once
// The fifteen navigation sections, defined once: the side menu and the home shortcuts both read this table.
#include "core/state/async_value.h"
#include "models/user_model.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

enum class AppSection {
    nuevaVenta,
    pacientes,
    vacunas,
    articulos,
    clientes,
    ventas,
    caja,
    perfil,
    empleados,
    proveedores,
    compras,
    reportes,
    presupuestos,
    remitos,
    notasCredito,
};

struct AppSectionEntry {
    std::function<QWidget*()> builder;  // the section's page, built without arguments
    QRgb color;
    QString icon;                       // Material icon name
    QString label;
    AppSection section;
    bool visible;
};

// The fifteen entries in menu order, each visible or not for `user` (none: only the always-visible ones).
QList<AppSectionEntry> buildAppSections(const std::optional<UserModel>& user);

// The entries without the new-sale one, order kept: the home shortcuts.
QList<AppSectionEntry> seccionesDeAcceso(const QList<AppSectionEntry>& entradas);

// The user of a session value: the signed-in one (kept while the session reloads), or none.
inline std::optional<UserModel> usuarioDe(const AsyncValue<std::optional<UserModel>>& sesion) {
    const auto* usuario = sesion.valueOrNull();
    return usuario ? *usuario : std::nullopt;
}
