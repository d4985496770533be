/*
 * Lays out a record's detail as a column of four slots (data, the page's own block, account,
 * history) and swaps a slot's widget whole whenever its content changes. The constructor builds
 * the empty slots first, since every later render replaces a widget that must already be there. A
 * payment goes from registrarPago, which opens the dialog over m_saldo, to enviarPago, which sends
 * it under an id held by m_pago. The account's next finished load comes back through
 * cuentaMostrada, where m_pago learns whether the balance was read.
 */
#include "screens/comun/detalle_con_cuenta.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/comun/movimiento_cta_cte_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kIconoRegistrarPago = 18;

}  // namespace

// With a limit of 1000, a balance of 0 gives the success role, 1000 still gives the warning role
// and 1001 gives the error role. Without a limit a positive balance stays at the warning role,
// however large. A limit of 0 is a real limit, so a balance of 1 already exceeds it.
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
    // The stretch of 1 gives the title the spare width and keeps the button at the far end.
    h->addWidget(textoSeleccionable(QStringLiteral("Cuenta corriente"), AppFonts::estilo(Texto::encabezado),
                                    AppTheme::Rol::titulo, "tituloCuenta"),
                 1);
    m_registrarPago = botonDeVariante(QStringLiteral("Registrar pago"), "texto", "registrarPago", fila);
    m_registrarPago->setIcon(iconoMaterial(QStringLiteral("add"), AppTheme::color(this, C::primario)));
    m_registrarPago->setIconSize(QSize(kIconoRegistrarPago, kIconoRegistrarPago));
    // Hidden until setPermisos says that the user may register payments, so the button does not
    // show before the permissions are known.
    m_registrarPago->hide();
    connect(m_registrarPago, &QPushButton::clicked, this, &DetalleConCuenta::registrarPago);
    h->addWidget(m_registrarPago);
    return fila;
}

// The column of the data page: every block filled as its data comes.
QWidget* DetalleConCuenta::construirColumna() {
    // lienzo sets m_columna through its last argument, so it has to run before any of the lines
    // below add to the column.
    QWidget* fondo = lienzo(kAnchoDeColumna, QMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::xxl), m_columna);

    // Each slot starts as an empty block with its object name. The name is set here once and
    // mostrarBloque passes it on to each replacement.
    m_datos = bloqueVacio();
    m_datos->setObjectName(QStringLiteral("datos"));
    m_columna->addWidget(m_datos);
    m_propio = bloqueVacio();
    m_propio->setObjectName(QStringLiteral("propio"));
    m_columna->addWidget(m_propio);

    m_columna->addWidget(divisorDeBloques());
    m_columna->addWidget(construirEncabezadoDeCuenta());
    m_columna->addSpacing(Espacio::s);
    m_cuenta = bloqueVacio();
    m_cuenta->setObjectName(QStringLiteral("cuenta"));
    m_columna->addWidget(m_cuenta);

    m_columna->addWidget(divisorDeBloques());
    m_columna->addWidget(textoSeleccionable(m_textos.historial, AppFonts::estilo(Texto::encabezado),
                                            AppTheme::Rol::titulo, "tituloHistorial"));
    m_columna->addSpacing(Espacio::s);
    m_historial = bloqueVacio();
    m_historial->setObjectName(QStringLiteral("historial"));
    m_columna->addWidget(m_historial);
    // The stretch takes the spare height, so short content stays at the top instead of spreading
    // out.
    m_columna->addStretch(1);
    return fondo;
}

// The base class is initialised before m_textos, so the title is read before `textos` is moved
// from.
DetalleConCuenta::DetalleConCuenta(Textos textos, QWidget* parent)
    : PaginaDeDetalle(textos.titulo, parent), m_textos(std::move(textos)) {
    m_accionEditar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar"), "accionEditar");
    // editar() is pure virtual here; it is called at the click, when the subclass is complete.
    connect(m_accionEditar, &QToolButton::clicked, this, [this] { editar(); });
    ponerColumna(construirColumna());
    // Connected after the column is built, because actualizarAcciones uses m_registrarPago, which
    // construirColumna creates.
    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
}

void DetalleConCuenta::setPermisos(bool editar, bool pagar) {
    m_puedeEditar = editar;
    m_puedePagar = pagar;
    actualizarAcciones();
}

// Permissions decide whether an action is visible, while the busy state only disables the payment
// button. A user with the permission therefore sees it greyed during a request instead of seeing
// it vanish.
void DetalleConCuenta::actualizarAcciones() {
    m_accionEditar->setVisible(m_puedeEditar);
    m_registrarPago->setVisible(m_puedePagar);
    m_registrarPago->setEnabled(!ocupado());
}

// The slot is taken by reference because the member itself must follow the replacement. The name
// is copied from the old block first, so a slot such as "cuenta" can be found by the same name
// while loading, on error and with data.
void DetalleConCuenta::mostrarBloque(QWidget*& ranura, QWidget* nuevo) {
    nuevo->setObjectName(ranura->objectName());
    reemplazar(m_columna, ranura, nuevo);
}

void DetalleConCuenta::reemplazarPropio(QWidget* bloque) { mostrarBloque(m_propio, bloque); }

void DetalleConCuenta::renderDatos(const QString& nombre, bool activo, const QList<QPair<QString, QString>>& lineas) {
    auto* bloque = bloqueVacio();
    // The cast is unchecked: it relies on bloqueVacio giving its block a vertical box layout.
    // mostrarCuenta and mostrarHistorial rely on the same.
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    col->setSpacing(Espacio::xs);
    auto* filaNombre = new QHBoxLayout;
    filaNombre->setSpacing(Espacio::m);
    filaNombre->addWidget(
        textoSeleccionableEnFila(nombre, AppFonts::estilo(Texto::tituloFuerte), AppTheme::Rol::titulo, "nombre"), 0,
        Qt::AlignVCenter);
    if (!activo)
        filaNombre->addWidget(etiquetaDeTema(QStringLiteral("Inactivo"), AppFonts::estilo(Texto::detalleFuerte),
                                             AppTheme::Rol::chipAnulada, nullptr, "chipInactivo"),
                              0, Qt::AlignVCenter);
    filaNombre->addStretch(1);
    col->addLayout(filaNombre);
    // Added to the column's own spacing of Espacio::xs, this makes the gap under the name
    // Espacio::s, while the lines below stay Espacio::xs apart.
    col->addSpacing(Espacio::s - Espacio::xs);
    const QFont lectura = AppFonts::estilo(Texto::lectura);
    // The Latin-1 bytes are a temporary that lives until the end of this call, so the pointer is
    // valid during it and not afterwards.
    for (const auto& [texto, objeto] : lineas)
        col->addWidget(
            textoSeleccionable(texto, lectura, AppTheme::Rol::textoPrincipal, objeto.toLatin1().constData()));
    mostrarBloque(m_datos, bloque);
}

void DetalleConCuenta::mostrarCuenta(const Cuenta& cuenta) {
    auto* bloque = bloqueVacio();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    auto* filaSaldo = new QHBoxLayout;
    filaSaldo->setSpacing(Espacio::s);
    filaSaldo->addWidget(
        etiquetaDeTema(QStringLiteral("Saldo: ") + pesosPlano(cuenta.saldo), AppFonts::estilo(Texto::subtitulo),
                       rolDeSaldo(cuenta.saldo, cuenta.limite), nullptr, "saldo"),
        0, Qt::AlignBaseline);
    // No limit means no label at all, which differs from a limit of 0, which is shown.
    if (cuenta.limite)
        filaSaldo->addWidget(
            etiquetaDeTema(QStringLiteral("(límite ") + pesosPlano(*cuenta.limite) + QStringLiteral(")"),
                           AppFonts::estilo(Texto::detalle), AppTheme::Rol::textoSecundario, nullptr, "limite"),
            0, Qt::AlignBaseline);
    filaSaldo->addStretch(1);
    col->addLayout(filaSaldo);
    col->addSpacing(Espacio::s);
    if (cuenta.movimientos.isEmpty()) {
        col->addWidget(textoSeleccionable(QStringLiteral("Todavía no tiene movimientos."),
                                          AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoSecundario,
                                          "sinMovimientos"));
    }
    // A divider goes before each row but the first: three movements give two dividers. An empty
    // list skips the loop and leaves the message above alone in the block.
    for (qsizetype i = 0; i < cuenta.movimientos.size(); ++i) {
        if (i > 0) col->addWidget(divisorDeFilas(nullptr));
        auto* fila = new MovimientoCtaCteItem(cuenta.movimientos.at(i));
        fila->setCompacta();
        col->addWidget(fila);
    }
    mostrarBloque(m_cuenta, bloque);
}

// The rows become children of the new block when they are added to its layout, so the caller hands
// them over and must build fresh ones for each call.
void DetalleConCuenta::mostrarHistorial(const QList<QWidget*>& filas) {
    auto* bloque = bloqueVacio();
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    if (filas.isEmpty())
        col->addWidget(textoSeleccionable(m_textos.sinHistorial, AppFonts::estilo(Texto::lectura),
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
        // An empty result means that the dialog ended without a payment, and nothing is sent.
        if (pago) enviarPago(*pago);
    });
}

void DetalleConCuenta::enviarPago(const PagoCtaCte& pago) {
    // Checked again because the page may have become busy while the dialog was open.
    if (ocupado()) return;
    // `ocupacion` is captured just to be held: it keeps the page busy, and so the button disabled,
    // for as long as the callback exists.
    alTerminar(
        pedidoDePago(m_pago.ids(), pago),
        [this, ocupacion = marcarOcupado()] { mostrarSnack(QStringLiteral("Pago registrado")); },
        [this](const std::exception_ptr& fallo) {
            // The account is being read again already (the request's reload comes first).
            m_pago.trasFallo(fallo);
            // The last argument names what the person should look at when the outcome is unknown,
            // here the balance.
            mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo registrar: "),
                                                  QStringLiteral("el pago"), Genero::masculino,
                                                  QStringLiteral("el saldo")));
        });
}

void DetalleConCuenta::cuentaMostrada(bool leida) {
    if (m_pago.mostrado(leida)) mostrarSnack(kSaldoIlegible);
}
