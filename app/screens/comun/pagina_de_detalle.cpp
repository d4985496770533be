/*
 * Assembles the frame of a detail page and the blocks that go in it. The constructor lays down the
 * bar, and the derived page then hands over its view, which is wrapped in the panel below. The
 * static builders return widgets mostly without a parent, which get their owner when they are put
 * in a layout or a scroll area. Blocks are later swapped in place, keeping their position and
 * name.
 */
#include "screens/comun/pagina_de_detalle.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/marco/sesion_navegacion.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The divider between two blocks: 32 high, the line in its middle.
constexpr int kAltoDivisorDeBloques = 32;

QLabel* seleccionable(QLabel* l) {
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A wrapping label asks for Qt's guess of a paragraph's width, far narrower than a row beside it may give: this one
// asks for its whole text on one line, and still shrinks (and wraps) to its longest word.
class TextoDeUnaLinea : public QLabel {
public:
    using QLabel::QLabel;

    // Rounded up, because a width even a fraction short would wrap the last word: a text 123.4
    // wide asks for 124, plus margins. The height is then taken for that same width.
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const int ancho =
            int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + m.left() + m.right() + 2 * margin();
        // Never asks for less than the label's own minimum.
        const int conLinea = std::max(ancho, minimumSizeHint().width());
        return {conLinea, heightForWidth(conLinea)};
    }
};

}  // namespace

PaginaDeDetalle::PaginaDeDetalle(const QString& titulo, Opciones opciones, QWidget* parent)
    : Screen(parent), m_opciones(opciones) {
    // This layout has to exist first: ponerVista later adds the panel to it, under the bar.
    auto* capa = columnaSinMargenes(this);
    m_barra = new BarraDePagina(this, titulo);
    capa->addWidget(m_barra);
    if (m_opciones.reglaDeSesion) aplicarReglaDeSesionCerrada(this);
}

QToolButton* PaginaDeDetalle::agregarAccion(const QString& icono, const QString& texto, const char* nombre) {
    QToolButton* b = botonDeBarra(icono, texto, nombre, AppTheme::Color::titulo, this);
    // Hidden from the start, so an action cannot be pressed before the page's data says it
    // applies.
    b->hide();
    m_barra->agregarAccion(b);
    return b;
}

void PaginaDeDetalle::pedirMotivoDeAnulacion(const QString& titulo, std::function<void(const QString&)> enviar) {
    // The callback is moved into the continuation because the dialog is answered long after this
    // call returns. A cancelled dialog gives no value and an empty reason gives an empty one; both
    // stop here.
    alTerminar(MotivoAnulacionDialog::pedir(this, titulo),
               [enviar = std::move(enviar)](const std::optional<QString>& motivo) {
                   if (motivo && !motivo->isEmpty()) enviar(*motivo);
               });
}

void PaginaDeDetalle::ponerColumna(QWidget* lienzo) {
    auto* scroll =
        areaDesplazable("desplazamiento", m_opciones.soloVertical ? Desplazamiento::vertical : Desplazamiento::ambos);
    scroll->setWidget(lienzo);
    ponerVista(scroll);
}

// To be called once, and before panel() is used, which is null until then.
void PaginaDeDetalle::ponerVista(QWidget* vista) {
    m_panel = new AsyncPane(vista, this);
    m_panel->setObjectName(QStringLiteral("panel"));
    layout()->addWidget(m_panel);
    // The cast relies on the constructor's layout being a vertical box. The stretch gives the
    // panel the height the bar leaves.
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(m_panel, 1);
}

QWidget* PaginaDeDetalle::lienzo(int anchoMaximo, const QMargins& margenes, QVBoxLayout*& columna, const char* nombre) {
    auto* fondo = new QWidget;
    auto* centro = new QHBoxLayout(fondo);
    // The margins lie outside the limited column, so they do not reduce its maximum width.
    centro->setContentsMargins(margenes);
    auto* contenido = new QWidget;
    contenido->setObjectName(QString::fromLatin1(nombre));
    contenido->setMaximumWidth(anchoMaximo);
    // Without an alignment the column grows up to its maximum and Qt centres it in what is left:
    // 860 in a space of 1000 leaves 70 on each side.
    centro->addWidget(contenido);
    columna = columnaSinMargenes(contenido);
    return fondo;
}

QWidget* PaginaDeDetalle::lienzoFluido(int anchoMaximo, const QMargins& margenes, QVBoxLayout*& columna,
                                       const char* nombre) {
    auto* fondo = new QWidget;
    auto* centro = new ColumnaCentrada(anchoMaximo, fondo);
    auto* contenido = new QWidget(fondo);
    contenido->setObjectName(QString::fromLatin1(nombre));
    centro->setWidget(contenido);
    columna = new QVBoxLayout(contenido);
    // The margins are inside the limited width here, unlike in lienzo: a maximum of 820 with 20 on
    // each side leaves 780 for the content.
    columna->setContentsMargins(margenes);
    columna->setSpacing(0);
    return fondo;
}

QWidget* PaginaDeDetalle::bloqueVacio() {
    auto* w = new QWidget;
    columnaSinMargenes(w);
    return w;
}

QWidget* PaginaDeDetalle::bloqueVacio(const char* nombre, QVBoxLayout*& col) {
    QWidget* w = bloqueVacio();
    w->setObjectName(QString::fromLatin1(nombre));
    // Relies on bloqueVacio having given the block a vertical box layout.
    col = static_cast<QVBoxLayout*>(w->layout());
    return w;
}

// `actual` is the caller's own pointer, updated at the end so that the next call replaces the
// right block. It must be null or a widget still in `columna`.
void PaginaDeDetalle::reemplazar(QVBoxLayout* columna, QWidget*& actual, QWidget* nuevo) {
    if (actual) {
        // The old name passes on, so lookups by name still find the block after a swap.
        if (nuevo->objectName().isEmpty()) nuevo->setObjectName(actual->objectName());
        // replaceWidget hands back the old layout item, which the caller owns, and leaves the old
        // widget alive; hence the two deletes. The widget goes at once, so nothing of the old
        // block may be used afterwards.
        delete columna->replaceWidget(actual, nuevo);
        delete actual;
    } else {
        columna->insertWidget(0, nuevo);
    }
    actual = nuevo;
}

QWidget* PaginaDeDetalle::bloqueCargando(const char* nombre) {
    QWidget* w = bloqueVacio();
    w->layout()->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    auto* spinner = new Spinner;
    spinner->setObjectName(QString::fromLatin1(nombre));
    static_cast<QVBoxLayout*>(w->layout())->addWidget(spinner, 0, Qt::AlignHCenter);
    return w;
}

QWidget* PaginaDeDetalle::bloqueConError(const QString& texto, const char* nombre) {
    QWidget* w = bloqueVacio();
    auto* estado = new EstadoVacio(QStringLiteral("error_outline"), AppTheme::Color::error, texto);
    estado->setObjectName(QString::fromLatin1(nombre));
    w->layout()->addWidget(estado);
    return w;
}

QLabel* PaginaDeDetalle::textoSeleccionable(const QString& texto, const QFont& fuente, AppTheme::Rol rol,
                                            const char* nombre) {
    return seleccionable(etiquetaDeTema(texto, fuente, rol, nullptr, nombre));
}

QLabel* PaginaDeDetalle::textoSeleccionableEnFila(const QString& texto, const QFont& fuente, AppTheme::Rol rol,
                                                  const char* nombre) {
    // The wider size hint matters in a row, where a plain wrapping label would settle for a narrow
    // guess and break early.
    return seleccionable(conEstiloDeTema(new TextoDeUnaLinea(texto), fuente, rol, nombre));
}

QWidget* PaginaDeDetalle::divisorDeBloques() {
    auto* divisor = new QWidget;
    auto* d = columnaSinMargenes(divisor);
    d->addWidget(divisorDeFilas(nullptr), 0, Qt::AlignVCenter);
    divisor->setFixedHeight(kAltoDivisorDeBloques);
    return divisor;
}
