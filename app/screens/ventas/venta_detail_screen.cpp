/*
 * Shows one sale and its credit notes, and starts the two operations on it. The page watches
 * providers for the user, the sale and the notes; each change rebuilds its own block of the column
 * or updates the title-bar actions. Those actions depend on m_venta, m_puedeDevolver and the busy
 * state together, so every change to one of them ends in actualizarAcciones. Voiding and credit
 * notes do not edit the shown sale: they invalidate providers, and the new data returns through
 * the same watches.
 */
#include "screens/ventas/venta_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/opciones.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/clientes_providers.h"
#include "providers/notas_credito_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/detalle_de_documento.h"
#include "screens/comun/factura_arca_seccion.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// dd/MM/yyyy HH:mm of a time already in the machine's zone; empty without one.
QString fecha(const std::optional<QDateTime>& t) {
    // An optional may hold a QDateTime that is itself invalid, so both are checked before
    // formatting.
    return t && t->isValid() ? t->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

// A sale without a number shows a dash, giving the title "Venta #-".
QString numero(const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("-"); }

// One totals row: the label on the left, the plain amount on the right; larger and bold for the total.
QWidget* filaTotal(const QString& texto, qint64 centavos, bool esTotal, const char* nombre) {
    const QFont fuente = AppFonts::estilo(esTotal ? Texto::subtitulo : Texto::cuerpo);
    return detalle_de_documento::filaDeTotales(nombre, texto, pesosPlano(centavos), fuente, fuente);
}

}  // namespace

// The column of the data page: the header, the invoice's slot, the body and the credit notes, each filled
// as its data comes.
QWidget* VentaDetailScreen::construirColumna() {
    // lienzo also sets m_columna, which has no initial value, so it must run before the blocks are
    // added.
    QWidget* fondo =
        lienzo(kAnchoDeColumna, QMargins(Espacio::xxl, Espacio::xl, Espacio::xxl, Espacio::xxl), m_columna);
    m_cabecera = bloqueVacio();
    m_ranuraFactura = bloqueVacio();
    m_ranuraFactura->setObjectName(QStringLiteral("ranuraFactura"));
    m_cuerpo = bloqueVacio();
    m_notas = bloqueVacio();
    // This order is the order on the page. The blocks start empty and hold their places, so it
    // does not matter whether the sale or its credit notes arrive first.
    for (QWidget* b : {m_cabecera, m_ranuraFactura, m_cuerpo, m_notas}) m_columna->addWidget(b);
    m_columna->addStretch(1);
    return fondo;
}

VentaDetailScreen::VentaDetailScreen(QString ventaId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Detalle de venta"), parent), m_ventaId(std::move(ventaId)) {
    setObjectName(QStringLiteral("VentaDetailScreen"));
    // The buttons and the column are created before the watches below, whose callbacks use them.
    m_accionNotaCredito =
        agregarAccion(QStringLiteral("assignment_return"), QStringLiteral("Nota de crédito"), "accionNotaCredito");
    m_accionAnular = agregarAccion(QStringLiteral("cancel"), QStringLiteral("Anular venta"), "accionAnular");
    connect(m_accionNotaCredito, &QToolButton::clicked, this, &VentaDetailScreen::abrirNotaCredito);
    connect(m_accionAnular, &QToolButton::clicked, this, &VentaDetailScreen::anular);
    ponerColumna(construirColumna());

    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        // Kept as a field because the permission and the sale arrive independently; whichever
        // comes last brings the actions up to date.
        m_puedeDevolver = puede(usuario, Permiso::ingresarDevoluciones);
        actualizarAcciones();
    });
    m_ref.watch(notasCreditoPorVentaProvider(m_ventaId),
                [this](const AsyncValue<QList<NotaCreditoModel>>& v) { renderNotas(v); });
    panel()->watch(m_ref, ventaDetailProvider(m_ventaId), [this](const VentaModel& v) { render(v); });
    // The actions follow the sale's state too: none until it loads, none after a failed load.
    m_ref.watch(ventaDetailProvider(m_ventaId), [this](const AsyncValue<VentaModel>& v) {
        // The error is checked first, so a failed reload drops the sale even if an earlier value
        // is still at hand. While loading without a value neither branch runs, and the previous
        // sale and its actions stay.
        if (v.hasError())
            m_venta.reset();
        else if (const VentaModel* venta = v.valueOrNull())
            m_venta = *venta;
        actualizarAcciones();
    });
}

void VentaDetailScreen::actualizarAcciones() {
    // All three conditions are needed: a loaded sale, the permission and a sale not yet voided.
    // Being busy hides nothing; it only disables the void button.
    const bool visibles = m_venta && m_puedeDevolver && !m_venta->estaAnulada();
    m_accionNotaCredito->setVisible(visibles);
    m_accionAnular->setVisible(visibles);
    m_accionAnular->setEnabled(!ocupado());
}

void VentaDetailScreen::render(const VentaModel& venta) {
    // Stored here as well as in the constructor's watch, so the update of the actions at the end
    // sees this sale whichever of the two callbacks runs first.
    m_venta = venta;

    // contenido fills in cab, the layout of the new header. The header is built complete and only
    // then swapped for the one on screen.
    QVBoxLayout* cab = nullptr;
    QWidget* cabecera = detalle_de_documento::contenido(cab);
    cab->addLayout(detalle_de_documento::filaDeTitulo(QStringLiteral("Venta #") + numero(venta.numero), "numero",
                                                      venta.estaAnulada()));
    cab->addWidget(
        detalle_de_documento::texto(fecha(venta.createdAt), Texto::cuerpo, AppTheme::Rol::textoSecundario, "fecha"));
    cab->addSpacing(6);
    if (venta.vendedorNombre)
        cab->addWidget(detalle_de_documento::texto(QStringLiteral("Vendedor: ") + *venta.vendedorNombre, Texto::lectura,
                                                   AppTheme::Rol::textoPrincipal, "vendedor"));
    if (venta.clienteNombre)
        cab->addWidget(detalle_de_documento::texto(QStringLiteral("Cliente: ") + *venta.clienteNombre, Texto::lectura,
                                                   AppTheme::Rol::textoPrincipal, "cliente"));
    cab->addWidget(detalle_de_documento::texto(QStringLiteral("Forma de pago: ") + etiquetaFormaPago(venta.formaPago),
                                               Texto::lectura, AppTheme::Rol::textoPrincipal, "formaPago"));
    cab->addSpacing(Espacio::m);
    reemplazar(m_columna, m_cabecera, cabecera);

    // The section keeps its busy flag across reloads: it is built once and handed each new sale.
    if (m_factura) {
        m_factura->setVenta(venta);
    } else {
        // The reload captures a copy of the id and gets the container as an argument, so it does
        // not reach through this page. Invalidating the sale brings a new one to render, which
        // then takes the setVenta branch.
        const QString id = m_ventaId;
        m_factura = new FacturaArcaSeccion(
            venta,
            recargaSegura(m_ref.container(), [id](ProviderContainer& c) { c.invalidate(ventaDetailProvider(id)); }),
            m_ranuraFactura);
        m_ranuraFactura->layout()->addWidget(m_factura);
    }

    // The body is rebuilt whole for each sale, so optional rows from the previous data, such as
    // the discount or the void reason, cannot linger.
    auto* cuerpo = new QWidget;
    auto* col = columnaSinMargenes(cuerpo);
    col->addSpacing(Espacio::s);  // below the invoice section
    if (venta.cobradaConMercadoPago) {
        auto* marca = new QWidget;
        marca->setObjectName(QStringLiteral("cobradaConMercadoPago"));
        auto* h = new QHBoxLayout(marca);
        h->setContentsMargins(0, Espacio::xs, 0, Espacio::xs);
        h->setSpacing(6);
        auto* icono = new QLabel;
        icono->setObjectName(QStringLiteral("icono"));
        icono->setPixmap(
            pixmapMaterial(QStringLiteral("check_circle"), AppTheme::color(this, C::exito), 18, devicePixelRatioF()));
        h->addWidget(icono);
        h->addWidget(detalle_de_documento::texto(QStringLiteral("Cobrada con Mercado Pago"), Texto::cuerpo,
                                                 AppTheme::Rol::textoPrincipal, "texto"),
                     1);
        col->addWidget(marca);
    }
    // Needs both: a voided sale without a recorded reason shows no line here.
    if (venta.estaAnulada() && venta.motivoAnulacion) {
        col->addSpacing(Espacio::xs);
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Motivo de anulación: ") + *venta.motivoAnulacion,
                                                   Texto::lectura, AppTheme::Rol::textoDeError, "motivoAnulacion"));
    }
    col->addSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::m);
    col->addWidget(detalle_de_documento::texto(QStringLiteral("Artículos"), Texto::encabezado, AppTheme::Rol::titulo,
                                               "tituloArticulos"));
    col->addSpacing(Espacio::xs);
    // The lines are optional in the model; without them the heading stays with nothing under it.
    // Each line's amount is its stored subtotal, not quantity times price worked out here.
    if (venta.items) {
        for (const VentaItemModel& item : *venta.items)
            col->addWidget(detalle_de_documento::fila(
                "lineaVenta", item.articuloDescripcion,
                QString::number(item.cantidad) + QStringLiteral(" x ") + pesosPlano(item.precioUnitario),
                pesosPlano(item.subtotal)));
    }
    col->addSpacing(Espacio::s);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    if (venta.subtotal) col->addWidget(filaTotal(QStringLiteral("Subtotal"), *venta.subtotal, false, "filaSubtotal"));
    // The discount is held as a positive amount and negated for display: 500 centavos go to the
    // row as -500. Missing or zero, it gets no row.
    if (venta.descuento && *venta.descuento > 0)
        col->addWidget(filaTotal(QStringLiteral("Descuento"), -*venta.descuento, false, "filaDescuento"));
    // Always present and taken from the sale as it is, never computed from the rows above.
    col->addWidget(filaTotal(QStringLiteral("Total"), venta.total, true, "filaTotal"));
    reemplazar(m_columna, m_cuerpo, cuerpo);

    actualizarAcciones();
}

void VentaDetailScreen::renderNotas(const AsyncValue<QList<NotaCreditoModel>>& notas) {
    QWidget* nuevo = bloqueVacio();
    // An error, a load without a value and an empty list all end in an empty block, so the heading
    // appears only with at least one note under it.
    const QList<NotaCreditoModel>* lista = notas.hasError() ? nullptr : notas.valueOrNull();
    if (lista && !lista->isEmpty()) {
        // The cast relies on bloqueVacio giving its widget a QVBoxLayout; with another kind of
        // layout the calls below would be undefined behaviour.
        auto* col = static_cast<QVBoxLayout*>(nuevo->layout());
        col->addSpacing(Espacio::m);
        col->addWidget(divisorDeFilas(nullptr));
        col->addSpacing(Espacio::m);
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Notas de crédito"), Texto::encabezado,
                                                   AppTheme::Rol::titulo, "tituloNotasCredito"));
        col->addSpacing(Espacio::xs);
        for (const NotaCreditoModel& nota : *lista)
            col->addWidget(detalle_de_documento::fila(
                "notaCredito",
                QStringLiteral("NC #") + QString::number(nota.numero) + QStringLiteral(" — ") + nota.motivo, {},
                QStringLiteral("-") + pesosPlano(nota.total)));
    }
    // Runs for the empty block too, which is what removes notes shown earlier.
    reemplazar(m_columna, m_notas, nuevo);
}

void VentaDetailScreen::abrirNotaCredito() {
    // The method is public and m_venta is empty before the load and after a failed one, so it is
    // checked before being dereferenced.
    if (!m_venta) return;
    // Whatever the form hands back, the detail shows the sale and its credit notes as they now are.
    abrirYRecargar(this, crearPagina(NotaDeCredito{*m_venta}), [this] {
        // The sale and its notes come from separate providers, so invalidating one would leave the
        // other showing old data.
        m_ref.invalidate(ventaDetailProvider(m_ventaId));
        m_ref.invalidate(notasCreditoPorVentaProvider(m_ventaId));
    });
}

void VentaDetailScreen::anular() {
    // Nothing is sent here: this only asks for the reason, and enviarAnulacion runs once the
    // dialog hands one back.
    if (ocupado() || !m_venta) return;
    pedirMotivoDeAnulacion(QStringLiteral("Anular venta"), [this](const QString& motivo) { enviarAnulacion(motivo); });
}

void VentaDetailScreen::enviarAnulacion(const QString& motivo) {
    // Checked again because the page may have become busy while the reason was being typed.
    if (ocupado()) return;
    enviarAnulacionPor(
        m_ref.read(ventasRepositoryProvider), m_ventaId, motivo,
        [id = m_ventaId, clienteId = m_venta ? m_venta->clienteId : std::nullopt](ProviderContainer& c) {
            c.invalidate(ventaDetailProvider(id));
            // Voiding shows in more places than this page, so the sales list and the customer's
            // account are refreshed along with the sale.
            c.invalidate(ventasListProvider);
            recargarCuentaDeCliente(c, clienteId);
        },
        QStringLiteral("Venta anulada"));
}
