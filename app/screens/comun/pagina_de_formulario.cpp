/*
 * Builds the fixed parts of a form page, the bar over a scrolling centred column, and leaves the
 * fields to the derived page. The page's busy state drives the main button through a signal, so a
 * save only has to mark the page busy.
 */
#include "screens/comun/pagina_de_formulario.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/primary_button.h"

#include <QScrollArea>
#include <QVBoxLayout>

AppTextField* campoDeFormulario(AppTextField::Options opciones, const char* nombre, QWidget* padre) {
    opciones.keyboardAction = AppTextField::KeyboardAction::next;
    auto* campo = new AppTextField(std::move(opciones), padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    return campo;
}

PrimaryButton* botonDePie(const QString& texto, std::function<void()> alPresionar, const char* nombre, QWidget* padre) {
    auto* boton = new PrimaryButton(texto, std::move(alPresionar), false, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    // Matches a field's box, so the button lines up with fields beside it.
    boton->setAlto(MarcoDeCampo::kAltoCaja);
    return boton;
}

PaginaDeFormulario::PaginaDeFormulario(const Forma& forma, QWidget* parent) : Screen(parent) {
    setObjectName(forma.objectName);
    auto* raiz = columnaSinMargenes(this);
    raiz->addWidget(new BarraDePagina(this, forma.titulo));

    auto* scroll = areaDesplazable("desplazamiento", Desplazamiento::vertical, this);
    auto* lienzo = new QWidget;
    auto* centro = new ColumnaCentrada(forma.anchoMaximo, lienzo);
    m_contenido = new QWidget(lienzo);
    m_contenido->setObjectName(QStringLiteral("contenido"));
    centro->setWidget(m_contenido);
    m_columna = new QVBoxLayout(m_contenido);
    m_columna->setContentsMargins(forma.margen, forma.margen, forma.margen, forma.margen);
    m_columna->setSpacing(forma.separacion);
    scroll->setWidget(lienzo);
    // The scroll area takes the height left by the bar, which keeps the bar in place while the
    // fields scroll.
    raiz->addWidget(scroll, 1);
}

PrimaryButton* PaginaDeFormulario::agregarBotonPrincipal(const QString& texto, std::function<void()> alPresionar,
                                                         Espera espera) {
    auto* boton = new PrimaryButton(texto, std::move(alPresionar), false, m_contenido);
    boton->setObjectName(QStringLiteral("guardar"));
    m_columna->addSpacing(Espacio::s);
    m_columna->addWidget(boton);
    // The stretch takes the spare height and keeps the fields at the top; a widget added after
    // this call would land below it.
    m_columna->addStretch(1);
    if (espera == Espera::spinner) {
        connect(this, &Screen::ocupadoChanged, boton, &PrimaryButton::setBusy);
    } else {
        // The button is the context object, so the connection ends with it. The original text is
        // captured to be put back once the page is free.
        connect(this, &Screen::ocupadoChanged, boton, [boton, texto](bool ocupado) {
            boton->setText(ocupado ? QStringLiteral("Guardando...") : texto);
            boton->setEnabled(!ocupado);
        });
    }
    return boton;
}

// Returns its argument, so a save can show the snack and stop in one condition.
bool PaginaDeFormulario::numerosLegibles(bool legibles) const {
    if (!legibles) mostrarSnack(kNumerosIlegibles);
    return legibles;
}
