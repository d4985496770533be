/*
 * Draws a page's top bar, with a back arrow, a title and a row of actions, and takes the page off
 * its navigator when the arrow is clicked. The navigator is looked up from the page at each show
 * and each click rather than stored. A click acts only while the stack holds more than one page.
 */
#include "core/navigation/barra_de_pagina.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

BarraDePagina::BarraDePagina(QWidget* pagina, const QString& titulo) : QWidget(pagina), m_pagina(pagina) {
    setObjectName(QStringLiteral("BarraDePagina"));
    setFixedHeight(kAlto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(4, 0, 8, 1);  // the bottom pixel is the border
    fila->setSpacing(Espacio::xs);
    m_volver = botonDeBarra(QStringLiteral("arrow_back"), QStringLiteral("Volver"), "volver", AppTheme::Color::titulo,
                            this, this);
    fila->addWidget(m_volver);
    fila->addSpacing(Espacio::xs);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(AppFonts::estilo(Texto::tituloDePagina));
    AppTheme::aplicarRol(m_titulo, AppTheme::Rol::titulo);
    // The stretch of 1 gives the title the spare width, which keeps the actions at the right end.
    fila->addWidget(m_titulo, 1);
    m_acciones = new QHBoxLayout;
    m_acciones->setSpacing(Espacio::xs);
    fila->addLayout(m_acciones);

    connect(m_volver, &QToolButton::clicked, this, &BarraDePagina::volver);
}

// Actions line up in the order added; the layout makes the bar their parent, so the bar owns them.
void BarraDePagina::agregarAccion(QWidget* accion) { m_acciones->addWidget(accion); }

QString BarraDePagina::titulo() const { return m_titulo->text(); }
void BarraDePagina::setTitulo(const QString& titulo) { m_titulo->setText(titulo); }

void BarraDePagina::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, AppTheme::Color::superficie));
    p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::color(this, AppTheme::Color::borde));
}

void BarraDePagina::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The arrow only where there is a page to go back to, as the toolkit's own bar does.
    const AppNavigator* nav = AppNavigator::of(m_pagina);
    m_volver->setVisible(!nav || nav->canPop());
}

// Removes this page itself, not whatever is on top, and its push resolves with none. The page is
// deleted later, not during the click from its own button.
void BarraDePagina::volver() {
    if (auto* nav = AppNavigator::of(m_pagina); nav && nav->canPop()) nav->remove(m_pagina);
}
