#include "screens/compras/compra_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/compras_providers.h"
#include "screens/comun/compra_list_item.h"
#include "screens/comun/detalle_de_documento.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/marco/sesion_navegacion.h"
#include "sesion/usuario_actual.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;
using R = AppTheme::Rol;

namespace {

constexpr int kAnchoDeCompra = 860;

}  // namespace

CompraDetailScreen::CompraDetailScreen(QString compraId, QWidget* parent) : Screen(parent), m_compraId(std::move(compraId)) {
    setObjectName(QStringLiteral("CompraDetailScreen"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_barra = new BarraDePagina(this, QStringLiteral("Detalle de compra"));
    m_accionAnular = new QToolButton;
    m_accionAnular->setObjectName(QStringLiteral("accionAnular"));
    m_accionAnular->setToolTip(QStringLiteral("Anular compra"));
    m_accionAnular->setAccessibleName(QStringLiteral("Anular compra"));
    m_accionAnular->setIcon(iconoMaterial(QStringLiteral("cancel"), AppTheme::color(m_accionAnular, C::titulo)));
    m_accionAnular->setIconSize(QSize(24, 24));
    m_accionAnular->setCursor(Qt::PointingHandCursor);
    m_accionAnular->hide();
    m_barra->agregarAccion(m_accionAnular);
    connect(m_accionAnular, &QToolButton::clicked, this, &CompraDetailScreen::anular);
    capa->addWidget(m_barra);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("desplazamiento"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(detalle_de_documento::lienzo(kAnchoDeCompra, Espacio::xxl, m_columna));
    m_panel = new AsyncPane(scroll, this);
    m_panel->setObjectName(QStringLiteral("panel"));
    capa->addWidget(m_panel, 1);

    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        m_puedeAnular = puede(usuario, Permiso::ingresarDevoluciones);
        actualizarAcciones();
    });
    m_panel->watch(m_ref, compraDetailProvider(m_compraId), [this](const CompraModel& c) { render(c); });
    m_ref.watch(compraDetailProvider(m_compraId), [this](const AsyncValue<CompraModel>& v) {
        if (v.hasError()) m_compra.reset();
        else if (const CompraModel* c = v.valueOrNull()) m_compra = *c;
        actualizarAcciones();
    });
    aplicarReglaDeSesionCerrada(this);
}

void CompraDetailScreen::actualizarAcciones() {
    m_accionAnular->setVisible(m_compra && m_puedeAnular && !m_compra->estaAnulada());
    m_accionAnular->setEnabled(!ocupado());
}

void CompraDetailScreen::render(const CompraModel& compra) {
    m_compra = compra;
    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(Espacio::m);
    cabecera->addWidget(etiquetaDeTema(CompraListItem::tituloDe(compra), AppFonts::estilo(Texto::tituloFuerte), R::titulo,
                                       nullptr, "proveedor"));
    if (compra.estaAnulada())
        cabecera->addWidget(etiquetaDeTema(QStringLiteral("Anulada"), AppFonts::estilo(Texto::detalleFuerte),
                                           R::chipAnulada, nullptr, "chipAnulada"),
                            0, Qt::AlignVCenter);
    cabecera->addStretch(1);
    col->addLayout(cabecera);
    const QString cuando = compra.createdAt && compra.createdAt->isValid()
                               ? compra.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QString();
    col->addWidget(detalle_de_documento::texto(cuando, Texto::cuerpo, R::textoSecundario, "fecha"));
    col->addSpacing(Espacio::xs);
    if (compra.usuarioNombre)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Cargada por: ") + *compra.usuarioNombre, Texto::lectura, R::textoPrincipal,
                             "usuario"));
    if (compra.numeroFactura)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Factura: ") + *compra.numeroFactura, Texto::lectura, R::textoPrincipal,
                             "factura"));
    col->addWidget(detalle_de_documento::texto(QStringLiteral("Forma de pago: ") + CompraListItem::etiquetaDePago(compra.formaPago),
                         Texto::lectura, R::textoPrincipal, "formaPago"));
    if (compra.estaAnulada() && compra.motivoAnulacion)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Motivo de anulación: ") + *compra.motivoAnulacion, Texto::lectura,
                             R::textoDeError, "motivoAnulacion"));
    col->addSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(detalle_de_documento::texto(QStringLiteral("Artículos"), Texto::encabezado, R::titulo, "tituloArticulos"));
    for (const CompraItemModel& item : compra.items.value_or(QList<CompraItemModel>{})) col->addWidget(detalle_de_documento::linea("lineaCompra", item.articuloDescripcion, item.cantidad, item.precioUnitario, item.subtotal));
    col->addSpacing(Espacio::s);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(detalle_de_documento::filaTotal(compra.total));

    detalle_de_documento::reemplazar(m_columna, m_contenido, contenido);
    actualizarAcciones();
}

void CompraDetailScreen::anular() {
    if (ocupado() || !m_compra) return;
    alTerminar(MotivoAnulacionDialog::pedir(this, QStringLiteral("Anular compra")),
               [this](const std::optional<QString>& motivo) {
                   if (motivo && !motivo->isEmpty()) enviarAnulacion(*motivo);
               });
}

void CompraDetailScreen::enviarAnulacion(const QString& motivo) {
    if (ocupado()) return;
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](ComprasRepository repo, QString id, QString motivo) -> QCoro::Task<CompraModel> {
        co_return co_await repo.anular(std::move(id), std::move(motivo));
    };
    const QString id = m_compraId;
    alTerminar(trasEscribir(pedido(m_ref.read(comprasRepositoryProvider), id, motivo), m_ref.container(),
                            [id](ProviderContainer& c) {
                                c.invalidate(compraDetailProvider(id));
                                c.invalidate(comprasListProvider);
                            }),
               [this, ocupacion = marcarOcupado()](const CompraModel&) { mostrarSnack(QStringLiteral("Compra anulada")); },
               [this](const std::exception_ptr& fallo) {
                   mostrarSnack(QStringLiteral("No se pudo anular: ") + mensajeDeFalloDeSolicitud(fallo));
               });
}
