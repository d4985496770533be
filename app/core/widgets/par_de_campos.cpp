/*
 * Holds two fields in one box layout and turns its direction with the width, so the same widgets
 * go from row to column without being rebuilt.
 */
#include "core/widgets/par_de_campos.h"

#include "core/theme/medidas.h"

#include <QBoxLayout>
#include <QResizeEvent>

ParDeCampos::ParDeCampos(QWidget* primero, QWidget* segundo, QWidget* parent) : QWidget(parent) {
    m_capa = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_capa->setContentsMargins(0, 0, 0, 0);
    m_capa->setSpacing(Espacio::m);
    m_capa->addWidget(primero, 1, Qt::AlignTop);
    m_capa->addWidget(segundo, 1, Qt::AlignTop);
}

bool ParDeCampos::enFila() const { return m_capa->direction() == QBoxLayout::LeftToRight; }

void ParDeCampos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const auto direccion = width() >= kAnchoEnFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Changed only on crossing the limit, which avoids a needless new layout: 519 stacks, 520
    // makes a row.
    if (m_capa->direction() != direccion) m_capa->setDirection(direccion);
}
