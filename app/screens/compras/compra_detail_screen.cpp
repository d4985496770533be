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
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/sesion_navegacion.h"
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

QLabel* textoDeCompra(const QString& t, Texto estilo, R rol, const char* nombre) {
    QLabel* l = etiquetaDeTema(t, AppFonts::estilo(estilo), rol, nullptr, nombre);
    l->setWordWrap(true);
    return l;
}

// One line of the purchase: the article and its quantity and cost, the subtotal at the end.
QWidget* filaDeLineaDeCompra(const CompraItemModel& item) {
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("lineaCompra"));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    h->setSpacing(Espacio::l);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    textos->addWidget(textoDeCompra(item.articuloDescripcion, Texto::lectura, R::textoPrincipal, "titulo"));
    textos->addWidget(textoDeCompra(QString::number(item.cantidad) + QStringLiteral(" x $") + montoPlano(item.precioUnitario),
                            Texto::detalle, R::textoSecundario, "subtitulo"));
    h->addLayout(textos, 1);
    h->addWidget(etiquetaDeTema(pesosPlano(item.subtotal), AppFonts::estilo(Texto::lectura), R::textoPrincipal, nullptr,
                                "subtotal"));
    return fila;
}

// "Total" and the amount, bold and larger.
QWidget* filaTotalDeCompra(qint64 total) {
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("filaTotal"));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::xs, 0, Espacio::xs);
    const QFont fuente = AppFonts::estilo(Texto::subtitulo);
    h->addWidget(etiquetaDeTema(QStringLiteral("Total"), fuente, R::textoPrincipal, nullptr, "etiqueta"), 1);
    h->addWidget(etiquetaDeTema(pesosPlano(total), fuente, R::textoPrincipal, nullptr, "monto"));
    return fila;
}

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
    scroll->setWidget(construirColumna());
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

// The data page: a scrolling column, centred and at most kAnchoDeCompra wide.
QWidget* CompraDetailScreen::construirColumna() {
    auto* lienzo = new QWidget;
    auto* centro = new QHBoxLayout(lienzo);
    centro->setContentsMargins(Espacio::xxl, Espacio::xl, Espacio::xxl, Espacio::xxl);
    auto* columna = new QWidget;
    columna->setObjectName(QStringLiteral("contenido"));
    columna->setMaximumWidth(kAnchoDeCompra);
    centro->addWidget(columna);
    m_columna = new QVBoxLayout(columna);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);
    m_columna->addStretch(1);
    return lienzo;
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
    col->addWidget(textoDeCompra(cuando, Texto::cuerpo, R::textoSecundario, "fecha"));
    col->addSpacing(Espacio::xs);
    if (compra.usuarioNombre)
        col->addWidget(textoDeCompra(QStringLiteral("Cargada por: ") + *compra.usuarioNombre, Texto::lectura, R::textoPrincipal,
                             "usuario"));
    if (compra.numeroFactura)
        col->addWidget(textoDeCompra(QStringLiteral("Factura: ") + *compra.numeroFactura, Texto::lectura, R::textoPrincipal,
                             "factura"));
    col->addWidget(textoDeCompra(QStringLiteral("Forma de pago: ") + CompraListItem::etiquetaDePago(compra.formaPago),
                         Texto::lectura, R::textoPrincipal, "formaPago"));
    if (compra.estaAnulada() && compra.motivoAnulacion)
        col->addWidget(textoDeCompra(QStringLiteral("Motivo de anulación: ") + *compra.motivoAnulacion, Texto::lectura,
                             R::textoDeError, "motivoAnulacion"));
    col->addSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(textoDeCompra(QStringLiteral("Artículos"), Texto::encabezado, R::titulo, "tituloArticulos"));
    for (const CompraItemModel& item : compra.items.value_or(QList<CompraItemModel>{})) col->addWidget(filaDeLineaDeCompra(item));
    col->addSpacing(Espacio::s);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(Espacio::s);
    col->addWidget(filaTotalDeCompra(compra.total));

    if (m_contenido) {
        delete m_columna->replaceWidget(m_contenido, contenido);
        delete m_contenido;
    } else {
        m_columna->insertWidget(0, contenido);
    }
    m_contenido = contenido;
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
