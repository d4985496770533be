#pragma once
// The section registry: the only file that knows the pages of every area. An area never builds a page of
// another area; it names the page here and the registry builds it:
//
//   abrir(this, AppSection::caja);                          // pushed on top, nobody awaits it
//   abrir(this, DetalleDeArticulo{articuloId});             // a page opened with an argument
//   nav->replace(this, crearPagina(Pantalla::inicio));      // built, for the caller to place
//   alTerminar(nav->push(crearPagina(NotaDeCredito{venta})), ...);  // a push whose result matters
//
// A page named here is opened through here, from its own area too. Pages of one area that no other area opens
// stay out (abrir<P> of screens/comun/abrir_pagina.h). It also holds the table of the fifteen sections that
// the side menu and the home shortcuts read.
#include "core/theme/app_theme.h"
#include "models/user_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

class QWidget;
struct VentaModel;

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
    AppTheme::Color color;
    QString icon;  // Material icon name
    QString label;
    AppSection section;
    bool visible;
};

// The fifteen entries in menu order, each visible or not for `user` (none: only the always-visible ones).
QList<AppSectionEntry> buildAppSections(const std::optional<UserModel>& user);

// The entries without the new-sale one, order kept: the home shortcuts.
QList<AppSectionEntry> seccionesDeAcceso(const QList<AppSectionEntry>& entradas);

// The pages outside the section table that more than one area opens, or that the frame opens.
enum class Pantalla {
    inicio,    // the home page
    ingreso,   // the sign-in page
    registro,  // registering a business
    notificaciones,
    stockFaltante,  // the low-stock report
    cobrosPoint,    // the card terminal's charges
    dispositivos,   // the devices that opened a register
    arca,           // the electronic invoicing set-up
};

struct DetalleDeVenta {
    QString ventaId;
};

struct DetalleDeArticulo {
    QString articuloId;
};

// A customer's detail; the clinic's owner pages pass the owner's id (it is the customer's).
struct DetalleDeCliente {
    QString clienteId;
};

// A pet's record, and an owner's page (the clinic's pages open each other through here).
struct FichaDeMascota {
    QString mascotaId;
};

struct FichaDeDueno {
    QString duenoId;
};

struct DetalleDeCompra {
    QString compraId;
};

// The credit note form against `venta` (copied into the page).
struct NotaDeCredito {
    const VentaModel& venta;
};

using Destino = std::variant<AppSection, Pantalla, DetalleDeVenta, DetalleDeArticulo, NotaDeCredito, DetalleDeCliente,
                             DetalleDeCompra, FichaDeMascota, FichaDeDueno>;

// The page of `destino`, new and without a parent.
QWidget* crearPagina(const Destino& destino);

// Pushes the page of `destino` on the navigator of `desde`; nobody awaits its result. Without a navigator
// nothing is built.
void abrir(const QWidget* desde, const Destino& destino);

// Whether `pagina` is the sign-in page.
bool esPaginaDeIngreso(const QWidget* pagina);
