/*
 * Builds the step card once and redraws it through setEstado, which the constructor also runs to
 * set the first state. The two flags act apart from each other: done picks the circle's colour and
 * whether it holds a check or the number, while enabled governs the content's visibility and the
 * opacity effect.
 */
#include "screens/arca/arca_paso.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/disco.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using C = AppTheme::Color;

ArcaPaso::ArcaPaso(int numero, const QString& titulo, QWidget* contenido, QWidget* parent)
    : QFrame(parent), m_numero(numero), m_contenido(contenido) {
    setObjectName(QStringLiteral("paso%1").arg(numero));
    setProperty("tarjeta", true);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 18, 20, 18);
    col->setSpacing(14);
    auto* fila = filaSinMargenes(nullptr, Espacio::m);
    m_circulo = Disco::conTexto(2 * kRadio, {C::primario}, QString::number(numero),
                                AppFonts::estilo(Texto::cuerpoFuerte), {C::sobreColor}, this);
    m_circulo->setObjectName(QStringLiteral("circulo"));
    fila->addWidget(m_circulo);
    m_titulo = etiquetaDeTema(titulo, AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo, this, "titulo");
    fila->addWidget(m_titulo, 1);
    col->addLayout(fila);
    m_contenido->setParent(this);
    col->addWidget(m_contenido);
    m_opacidad = new QGraphicsOpacityEffect(this);
    m_opacidad->setOpacity(1.0);
    setGraphicsEffect(m_opacidad);
    // Has to come last, because setEstado writes to the circle, the content and the effect created
    // above.
    setEstado(false, true);
}

void ArcaPaso::setEstado(bool hecho, bool habilitado) {
    m_hecho = hecho;
    m_habilitado = habilitado;
    m_circulo->setRelleno({hecho ? C::exito : C::primario});
    if (hecho)
        m_circulo->setIcono(QStringLiteral("check"), 18);
    else
        m_circulo->setTexto(QString::number(m_numero), AppFonts::estilo(Texto::cuerpoFuerte));
    m_contenido->setVisible(habilitado);
    m_opacidad->setOpacity(habilitado ? 1.0 : 0.5);
    // The effect runs only while the step is disabled, so an enabled card is painted without it.
    // opacidad() reads this same switch and answers 1.0 when it is off.
    m_opacidad->setEnabled(!habilitado);
}

qreal ArcaPaso::opacidad() const { return m_opacidad->isEnabled() ? m_opacidad->opacity() : 1.0; }

QString ArcaPaso::titulo() const { return m_titulo->text(); }
