/*
 * Builds the widgets that the tabs of a pet's record have in common and turns a failed save into a
 * message. Nothing is kept between calls: a result comes back as the return value or through a
 * reference parameter, and Qt parents own most of what is built. A tab passes its heading and list
 * to armar(), which moves them into a scrolling page. A dialog takes its column from
 * columnaDeDialogo(), fills it and then calls ajustar(), in that order, because the height is
 * measured from the content.
 */
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "screens/comun/fila_de_lista.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pagina_de_tratamiento {

namespace {

constexpr int kAnchoDelDialogo = 460;
// The dialog's column scrolls only in a window too low for it.
constexpr int kAltoMaximoDelDialogo = 520;
constexpr int kGlifoDelBoton = 18;
constexpr int kGlifoDeBorrar = 22;

}  // namespace

// From the outside in, the page is tab, scroll area, lienzo, ColumnaCentrada and cuerpo. The width
// limit sits on the centring widget inside the scroll area, not on the tab.
void armar(QWidget* tab, std::initializer_list<QWidget*> partes) {
    auto* lienzo = new QWidget;
    auto* centro = new ColumnaCentrada(kAnchoDePagina, lienzo);
    auto* cuerpo = new QWidget(lienzo);
    cuerpo->setObjectName(QStringLiteral("contenido"));
    centro->setWidget(cuerpo);
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(kMargenDePagina, kMargenDePagina, kMargenDePagina, kMargenDePagina);
    col->setSpacing(Espacio::s);
    // addWidget() reparents each part to cuerpo, so a part may arrive with the tab as its parent,
    // as PestanaDeTratamiento's heading does.
    for (QWidget* parte : partes) col->addWidget(parte);
    col->addStretch(1);

    auto* scroll = areaDesplazable("desplazamiento", Desplazamiento::vertical, tab);
    // lienzo was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(lienzo);
    auto* capa = columnaSinMargenes(tab);
    capa->addWidget(scroll);
}

QWidget* encabezado(const QString& titulo, const QString& textoDelBoton, const char* nombreDelBoton,
                    QPushButton*& boton, QWidget* padre) {
    auto* fila = new QWidget(padre);
    fila->setObjectName(QStringLiteral("encabezado"));
    auto* h = new QHBoxLayout(fila);
    // The list is a card inside its own margin: the heading lines up with the card's edges.
    h->setContentsMargins(Espacio::l, 0, Espacio::l, 0);
    h->setSpacing(Espacio::s);
    // The title has the only stretch factor in the row, which keeps the button against the right
    // edge.
    h->addWidget(etiquetaDeTema(titulo, AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo, fila, "titulo"), 1);
    boton = botonDeVariante(textoDelBoton, "texto", nombreDelBoton, fila);
    boton->setIcon(
        iconoMaterial(QStringLiteral("add"), AppTheme::color(fila, AppTheme::Color::primario), kGlifoDelBoton));
    boton->setIconSize(QSize(kGlifoDelBoton, kGlifoDelBoton));
    h->addWidget(boton);
    return fila;
}

// The area is a child of card, but placing it in the card's layout is left to the caller, who gets
// it through `area`.
QVBoxLayout* columnaDeDialogo(QWidget* card, QScrollArea*& area) {
    area = areaDesplazable("desplazamiento", Desplazamiento::vertical, card);
    auto* contenido = new QWidget(area);
    contenido->setObjectName(QStringLiteral("contenido"));
    auto* col = columnaSinMargenes(contenido);
    area->setWidget(contenido);
    // The card's own margins take the rest of its width.
    area->setFixedWidth(kAnchoDelDialogo - 2 * Espacio::xxl);
    return col;
}

// Must run after the column is filled, and again if fields are added later, since it reads the
// size hint once. Content 300 high gives a minimum of 300; content 700 high gives 520, and the
// rest is reached by scrolling.
void ajustar(QScrollArea* area) {
    area->setMinimumHeight(std::min(area->widget()->sizeHint().height(), kAltoMaximoDelDialogo));
}

FilaConBorrar filaConBorrar(const char* nombre, const char* propiedad, const QString& id, QWidget* padre,
                            std::function<void()> alBorrar) {
    auto* contenedor = new QWidget(padre);
    contenedor->setObjectName(QString::fromLatin1(nombre));
    contenedor->setProperty(propiedad, id);
    auto* h = new QHBoxLayout(contenedor);
    h->setContentsMargins(0, 0, Espacio::s, 0);
    h->setSpacing(0);
    auto* fila = new FilaDeLista(contenedor);
    // The row and the delete button are siblings in contenedor, so a click on the button is not a
    // click on the row.
    h->addWidget(fila, 1);

    auto* quitar = new QToolButton(contenedor);
    quitar->setObjectName(QStringLiteral("borrar"));
    quitar->setToolTip(QStringLiteral("Borrar"));
    quitar->setAccessibleName(QStringLiteral("Borrar"));
    quitar->setIcon(
        iconoMaterial(QStringLiteral("delete_outline"), AppTheme::color(contenedor, AppTheme::Color::textoSecundario)));
    quitar->setIconSize(QSize(kGlifoDeBorrar, kGlifoDeBorrar));
    quitar->setAutoRaise(true);
    quitar->setCursor(Qt::PointingHandCursor);
    // With the button as context, the connection ends when the button is destroyed. Whatever
    // alBorrar captures has to live at least as long as the button.
    QObject::connect(quitar, &QToolButton::clicked, quitar, std::move(alBorrar));
    h->addWidget(quitar, 0, Qt::AlignVCenter);
    return {contenedor, fila};
}

// The card has no parent when it is returned, so the caller must hand it to something that will
// own it.
DialogCard* tarjetaDeBorrado(const QString& titulo, const QString& texto) {
    auto* card = new DialogCard;
    card->setObjectName(QStringLiteral("confirmarBorrado"));
    card->setTitle(titulo);
    QLabel* etiqueta =
        etiquetaDeTema(texto, AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, card, "texto");
    etiqueta->setWordWrap(true);
    card->body()->addWidget(etiqueta);
    card->addAction(QStringLiteral("Volver"), QVariant(false))->setObjectName(QStringLiteral("volver"));
    card->addAction(QStringLiteral("Borrar"), QVariant(true))->setObjectName(QStringLiteral("confirmar"));
    return card;
}

QString mensajeDe(const std::exception_ptr& fallo) {
    try {
        // Rethrowing is the way to get at the type held in an exception_ptr. A null one must not
        // be rethrown, so it skips this and gets the general text at the end.
        if (fallo) std::rethrow_exception(fallo);
    } catch (const ApiError& error) {
        return ValidationErrors::fromRequestError(error).message();
    } catch (...) {
    }
    return QStringLiteral("No se pudo guardar.");
}

}  // namespace pagina_de_tratamiento
