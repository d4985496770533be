/*
 * Wraps a combo box and an error label, with "no choice" as a state of its own. Each item carries
 * the enum's integer as its data, so the value is read from the data and not from the text or the
 * position. The widget stores neither value nor error apart: the combo and the label are the
 * state, and the getters read them back.
 */
#include "screens/register/condicion_iva_dropdown.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/campo_desplegable.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

CondicionIvaDropdown::CondicionIvaDropdown(std::optional<CondicionIva> valor, AlCambiar alCambiar,
                                           std::optional<QString> error, QWidget* parent)
    : QWidget(parent), m_alCambiar(std::move(alCambiar)) {
    setObjectName(QStringLiteral("CondicionIvaDropdown"));
    auto* col = columnaSinMargenes(this, Espacio::xs);
    m_combo = new CampoDesplegable(QStringLiteral("Condición frente al IVA"), this);
    m_combo->setObjectName(QStringLiteral("condicion_iva"));
    m_combo->setPlaceholderText(QStringLiteral("Condición frente al IVA"));
    for (const CondicionIva c : kCondicionesIva) m_combo->addItem(etiqueta(c), static_cast<int>(c));
    col->addWidget(m_combo);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setFont(AppFonts::estilo(Texto::pequeno));
    m_error->setWordWrap(true);
    AppTheme::aplicarRol(m_error, AppTheme::Rol::textoDeError);
    col->addWidget(m_error);
    // Has to come after the items are added, because setValor() looks the value up among them.
    setValor(valor);
    setError(error);
    // activated fires for the user's choices only, so setValor() from code does not call back.
    connect(m_combo, &QComboBox::activated, this, [this] {
        if (m_alCambiar) m_alCambiar(this->valor());
    });
}

std::optional<CondicionIva> CondicionIvaDropdown::valor() const {
    // Index -1 means nothing is chosen; the data would then be invalid and toInt() would give 0,
    // which could pass for a real condition.
    if (m_combo->currentIndex() < 0) return std::nullopt;
    return static_cast<CondicionIva>(m_combo->currentData().toInt());
}

void CondicionIvaDropdown::setValor(std::optional<CondicionIva> valor) {
    m_combo->setCurrentIndex(valor ? m_combo->findData(static_cast<int>(*valor)) : -1);
}

void CondicionIvaDropdown::setError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QString()));
    // Without an error the label is hidden and takes no room in the column.
    m_error->setVisible(error.has_value());
}

std::optional<QString> CondicionIvaDropdown::error() const {
    // isHidden() and not !isVisible(): the latter is also true while the parent has not been
    // shown, and an error set by then would be lost.
    if (m_error->isHidden()) return std::nullopt;
    return m_error->text();
}

QString CondicionIvaDropdown::etiqueta(CondicionIva condicion) {
    switch (condicion) {
    case CondicionIva::monotributista:
        return QStringLiteral("Monotributista");
    case CondicionIva::responsableInscripto:
        return QStringLiteral("Responsable Inscripto");
    case CondicionIva::exento:
        return QStringLiteral("Exento");
    }
    return {};
}
