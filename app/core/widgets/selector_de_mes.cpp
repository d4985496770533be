/*
 * Builds a row with two chevron buttons around a month label and turns their clicks into the
 * signals anterior and siguiente. It does no date arithmetic: a click leaves the label as it is
 * until the owner answers the signal by calling setTexto.
 */
#include "core/widgets/selector_de_mes.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The button shows only an icon, so the tooltip doubles as its accessible name. `nombre` is the
// object name by which it can be found.
QToolButton* chevron(const QString& icono, const QString& nombre, const QString& tooltip, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setIcon(iconoMaterial(icono, AppColors::color(AppColors::darkText)));
    // Larger than the default 24 that iconoMaterial reports; its engine draws the glyph at the
    // size asked, so it stays sharp.
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

SelectorDeMes::SelectorDeMes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("selectorDeMes"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::s, Espacio::s, Espacio::s, Espacio::s);
    fila->setSpacing(Espacio::s);
    m_anterior =
        chevron(QStringLiteral("chevron_left"), QStringLiteral("mesAnterior"), QStringLiteral("Mes anterior"), this);
    m_siguiente =
        chevron(QStringLiteral("chevron_right"), QStringLiteral("mesSiguiente"), QStringLiteral("Mes siguiente"), this);
    m_texto = new QLabel(this);
    m_texto->setObjectName(QStringLiteral("mes"));
    m_texto->setFont(AppFonts::estilo(Texto::numero));
    m_texto->setAlignment(Qt::AlignCenter);
    m_texto->setMinimumWidth(180);  // the chevrons stay put from "mayo" to "septiembre"
    AppTheme::aplicarRol(m_texto, AppTheme::Rol::titulo);
    // Equal stretches here and at the end keep the group centred at any width.
    fila->addStretch(1);
    fila->addWidget(m_anterior);
    fila->addWidget(m_texto);
    fila->addWidget(m_siguiente);
    fila->addStretch(1);
    // Signal to signal: the button's `checked` argument is dropped.
    connect(m_anterior, &QToolButton::clicked, this, &SelectorDeMes::anterior);
    connect(m_siguiente, &QToolButton::clicked, this, &SelectorDeMes::siguiente);
}

void SelectorDeMes::setTexto(const QString& texto) { m_texto->setText(texto); }

// The label is the only store of the text.
QString SelectorDeMes::texto() const { return m_texto->text(); }
