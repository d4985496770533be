/*
 * Lays out one checkable button per label and keeps their checked state equal to m_seleccion,
 * undoing the toggle that Qt applies on a click.
 */
#include "screens/ventas/fila_de_chips.h"

#include "core/theme/app_fonts.h"
#include "core/widgets/fila_envolvente.h"

#include <QPushButton>

FilaDeChips::FilaDeChips(const QStringList& etiquetas, std::function<void(int)> alElegir, QWidget* parent)
    : QWidget(parent), m_alElegir(std::move(alElegir)) {
    setObjectName(QStringLiteral("chips"));
    auto* fila = new FilaEnvolvente(this, 8, 8);
    for (int i = 0; i < etiquetas.size(); ++i) {
        auto* chip = new QPushButton(etiquetas[i], this);
        chip->setObjectName(QStringLiteral("chip"));
        chip->setProperty("variante", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setFont(AppFonts::estilo(Texto::cuerpo));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            // The owner is called first: if it answers with setSeleccion at once, the next line
            // repeats the new choice and not the old one.
            if (m_alElegir) m_alElegir(i);
            setSeleccion(m_seleccion);  // a tap toggled the chip itself: the owner's choice stands
        });
        fila->addWidget(chip);
        m_chips << chip;
    }
}

void FilaDeChips::setSeleccion(int indice) {
    // An index outside the row unchecks every chip.
    m_seleccion = indice;
    for (int i = 0; i < m_chips.size(); ++i) m_chips[i]->setChecked(i == indice);
}
