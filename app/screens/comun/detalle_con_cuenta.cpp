#include "screens/comun/detalle_con_cuenta.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/marco/sesion_navegacion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAnchoDeLaCuenta = 860;
// The divider between the blocks: 32 high, the line in its middle.
constexpr int kAltoDivisorDeCuenta = 32;
constexpr int kIconoDeAccion = 24;
constexpr int kIconoRegistrarPago = 18;

QWidget* bloqueDeCuenta() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return w;
}

QLabel* lineaDeCuenta(const QString& texto, const QFont& fuente, AppTheme::Rol rol, const char* nombre) {
    QLabel* l = etiquetaDeTema(texto, fuente, rol, nullptr, nombre);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QWidget* divisorDeCuenta() {
    auto* divisor = new QWidget;
    auto* d = new QVBoxLayout(divisor);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(divisorDeFilas(nullptr), 0, Qt::AlignVCenter);
    divisor->setFixedHeight(kAltoDivisorDeCuenta);
    return divisor;
}

}  // namespace

AppTheme::Rol DetalleConCuenta::rolDeSaldo(qint64 saldo, std::optional<qint64> limite) {
    if (saldo <= 0) return AppTheme::Rol::textoDeExito;
    if (limite && saldo > *limite) return AppTheme::Rol::textoDeError;
    return AppTheme::Rol::textoDeAdvertencia;
}

QWidget* DetalleConCuenta::construirEncabezadoDeCuenta() {
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("encabezadoCuenta"));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(lineaDeCuenta(QStringLiteral("Cuenta corriente"), AppFonts::estilo(Texto::encabezado),
                               AppTheme::Rol::titulo, "tituloCuenta"),
                 1);
    m_registrarPago = botonDeVariante(QStringLiteral("Registrar pago"), "texto", "registrarPago", fila);
    m_registrarPago->setIcon(iconoMaterial(QStringLiteral("add"), AppTheme::color(this, C::primario)));
    m_registrarPago->setIconSize(QSize(kIconoRegistrarPago, kIconoRegistrarPago));
    m_registrarPago->hide();
    connect(m_registrarPago, &QPushButton::clicked, this, &DetalleConCuenta::registrarPago);
    h->addWidget(m_registrarPago);
    return fila;
}

// The column of the data page: every block filled as its data comes.
QWidget* DetalleConCuenta::construirColumna() {
    auto* lienzo = new QWidget;
    auto* centro = new QHBoxLayout(lienzo);
    centro->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::xxl);
    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("contenido"));
    contenido->setMaximumWidth(kAnchoDeLaCuenta);
    centro->addWidget(contenido);
    m_columna = new QVBoxLayout(contenido);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);

    m_datos = bloqueDeCuenta();
    m_datos->setObjectName(QStringLiteral("datos"));
    m_columna->addWidget(m_datos);
    m_propio = bloqueDeCuenta();
    m_propio->setObjectName(QStringLiteral("propio"));
    m_columna->addWidget(m_propio);

    m_columna->addWidget(divisorDeCuenta());
    m_columna->addWidget(construirEncabezadoDeCuenta());
    m_columna->addSpacing(Espacio::s);
    m_cuenta = bloqueDeCuenta();
    m_cuenta->setObjectName(QStringLiteral("cuenta"));
    m_columna->addWidget(m_cuenta);

    m_columna->addWidget(divisorDeCuenta());
    m_columna->addWidget(lineaDeCuenta(m_textos.historial, AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo,
                                       "tituloHistorial"));
    m_columna->addSpacing(Espacio::s);
    m_historial = bloqueDeCuenta();
    m_historial->setObjectName(QStringLiteral("historial"));
    m_columna->addWidget(m_historial);
    m_columna->addStretch(1);
    return lienzo;
}

DetalleConCuenta::DetalleConCuenta(Textos textos, QWidget* parent) : Screen(parent), m_textos(std::move(textos)) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_barra = new BarraDePagina(this, m_textos.titulo);
    m_accionEditar = new QToolButton;
    m_accionEditar->setObjectName(QStringLiteral("accionEditar"));
    m_accionEditar->setToolTip(QStringLiteral("Editar"));
    m_accionEditar->setAccessibleName(QStringLiteral("Editar"));
    m_accionEditar->setIcon(iconoMaterial(QStringLiteral("edit"), AppTheme::color(this, C::titulo)));
    m_accionEditar->setIconSize(QSize(kIconoDeAccion, kIconoDeAccion));
    m_accionEditar->setCursor(Qt::PointingHandCursor);
    m_accionEditar->hide();
    m_barra->agregarAccion(m_accionEditar);
    connect(m_accionEditar, &QToolButton::clicked, this, [this] { editar(); });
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
    aplicarReglaDeSesionCerrada(this);
}

void DetalleConCuenta::setPermisos(bool editar, bool pagar) {
    m_puedeEditar = editar;
    m_puedePagar = pagar;
    actualizarAcciones();
}

void DetalleConCuenta::actualizarAcciones() {
    m_accionEditar->setVisible(m_puedeEditar);
    m_registrarPago->setVisible(m_puedePagar);
    m_registrarPago->setEnabled(!ocupado());
}

void DetalleConCuenta::mostrarBloque(QWidget*& ranura, QWidget* nuevo) {
    nuevo->setObjectName(ranura->objectName());
    delete m_columna->replaceWidget(ranura, nuevo);
    delete ranura;
    ranura = nuevo;
}

void DetalleConCuenta::reemplazarPropio(QWidget* bloque) { mostrarBloque(m_propio, bloque); }

void DetalleConCuenta::mostrarCarga(QWidget*& ranura, const char* nombre) {
    auto* bloque = bloqueDeCuenta();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    auto* spinner = new Spinner;
    spinner->setObjectName(QString::fromLatin1(nombre));
    col->addWidget(spinner, 0, Qt::AlignHCenter);
    mostrarBloque(ranura, bloque);
}

void DetalleConCuenta::mostrarError(QWidget*& ranura, const QString& texto, const char* nombre) {
    auto* bloque = bloqueDeCuenta();
    auto* estado = new EstadoVacio(QStringLiteral("error_outline"), C::error, texto);
    estado->setObjectName(QString::fromLatin1(nombre));
    bloque->layout()->addWidget(estado);
    mostrarBloque(ranura, bloque);
}

void DetalleConCuenta::renderDatos(const QString& nombre, bool activo, const QList<QPair<QString, QString>>& lineas) {
    auto* bloque = bloqueDeCuenta();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    col->setSpacing(Espacio::xs);
    auto* filaNombre = new QHBoxLayout;
    filaNombre->setSpacing(Espacio::m);
    filaNombre->addWidget(lineaDeCuenta(nombre, AppFonts::estilo(Texto::tituloFuerte), AppTheme::Rol::titulo, "nombre"),
                          0, Qt::AlignVCenter);
    if (!activo)
        filaNombre->addWidget(etiquetaDeTema(QStringLiteral("Inactivo"), AppFonts::estilo(Texto::detalleFuerte),
                                             AppTheme::Rol::chipAnulada, nullptr, "chipInactivo"),
                              0, Qt::AlignVCenter);
    filaNombre->addStretch(1);
    col->addLayout(filaNombre);
    col->addSpacing(Espacio::s - Espacio::xs);
    const QFont lectura = AppFonts::estilo(Texto::lectura);
    for (const auto& [texto, objeto] : lineas)
        col->addWidget(lineaDeCuenta(texto, lectura, AppTheme::Rol::textoPrincipal, objeto.toLatin1().constData()));
    mostrarBloque(m_datos, bloque);
}

void DetalleConCuenta::mostrarCuenta(const Cuenta& cuenta) {
    auto* bloque = bloqueDeCuenta();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    auto* filaSaldo = new QHBoxLayout;
    filaSaldo->setSpacing(Espacio::s);
    filaSaldo->addWidget(etiquetaDeTema(QStringLiteral("Saldo: ") + pesosPlano(cuenta.saldo),
                                        AppFonts::estilo(Texto::subtitulo), rolDeSaldo(cuenta.saldo, cuenta.limite),
                                        nullptr, "saldo"),
                         0, Qt::AlignBaseline);
    if (cuenta.limite)
        filaSaldo->addWidget(etiquetaDeTema(QStringLiteral("(límite ") + pesosPlano(*cuenta.limite) + QStringLiteral(")"),
                                            AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, nullptr,
                                            "limite"),
                             0, Qt::AlignBaseline);
    filaSaldo->addStretch(1);
    col->addLayout(filaSaldo);
    col->addSpacing(Espacio::s);
    if (cuenta.movimientos.isEmpty()) {
        col->addWidget(lineaDeCuenta(QStringLiteral("Todavía no tiene movimientos."), AppFonts::estilo(Texto::lectura),
                                     AppTheme::Rol::textoSecundario, "sinMovimientos"));
    }
    for (qsizetype i = 0; i < cuenta.movimientos.size(); ++i) {
        if (i > 0) col->addWidget(divisorDeFilas(nullptr));
        auto* fila = new MovimientoCtaCteItem(cuenta.movimientos.at(i));
        fila->setCompacta();
        col->addWidget(fila);
    }
    mostrarBloque(m_cuenta, bloque);
}

void DetalleConCuenta::mostrarHistorial(const QList<QWidget*>& filas) {
    auto* bloque = bloqueDeCuenta();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    if (filas.isEmpty())
        col->addWidget(lineaDeCuenta(m_textos.sinHistorial, AppFonts::estilo(Texto::lectura),
                                     AppTheme::Rol::textoSecundario, "sinHistorial"));
    for (qsizetype i = 0; i < filas.size(); ++i) {
        if (i > 0) col->addWidget(divisorDeFilas(nullptr));
        // Inside the column, in line with the account's rows.
        if (auto* fila = qobject_cast<FilaDeLista*>(filas.at(i))) fila->setCompacta();
        col->addWidget(filas.at(i));
    }
    mostrarBloque(m_historial, bloque);
}

void DetalleConCuenta::registrarPago() {
    if (ocupado()) return;
    alTerminar(PagoCtaCteDialog::pedir(this, m_saldo), [this](const std::optional<PagoCtaCte>& pago) {
        if (pago) enviarPago(*pago);
    });
}

void DetalleConCuenta::enviarPago(const PagoCtaCte& pago) {
    if (ocupado()) return;
    alTerminar(pedidoDePago(pago), [this, ocupacion = marcarOcupado()] { mostrarSnack(QStringLiteral("Pago registrado")); },
               [this](const std::exception_ptr& fallo) {
                   mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo registrar: "),
                                                         QStringLiteral("el pago"), QStringLiteral("el saldo")));
               });
}
