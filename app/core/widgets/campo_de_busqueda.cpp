/*
 * A line edit that reserves a strip at its right end for a spinner and places it there by hand.
 * setBuscando() and each resize recompute the position.
 */
#include "core/widgets/campo_de_busqueda.h"

#include "core/theme/app_fonts.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"

#include <QAction>

namespace {
constexpr int kSpinner = 18;
constexpr int kMargenSpinner = 12;
}  // namespace

CampoDeBusqueda::CampoDeBusqueda(const QString& pista, int tamanoTexto, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(pista);
    setFont(AppFonts::font(tamanoTexto));
    setClearButtonEnabled(false);
    addAction(iconoMaterial(QStringLiteral("search")), QLineEdit::LeadingPosition);
    // Room for the spinner, so that the text never runs under it.
    setTextMargins(0, 0, kSpinner + kMargenSpinner, 0);
    m_spinner = new Spinner(kSpinner, QColor(), 2, this);
    m_spinner->setObjectName(QStringLiteral("spinnerBusqueda"));
    // Clicks on the spinner reach the line edit below it.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

void CampoDeBusqueda::setBuscando(bool buscando) {
    m_spinner->setVisible(buscando);
    ubicarSpinner();
}

// Asks for the explicit hidden state, not visibility, so the answer holds even while the window is
// not shown.
bool CampoDeBusqueda::buscando() const { return !m_spinner->isHidden(); }

void CampoDeBusqueda::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    ubicarSpinner();
}

void CampoDeBusqueda::ubicarSpinner() {
    // In a field 200 wide and 40 high the spinner goes to x = 200 - 12 - 18 = 170, y = 11.
    m_spinner->setGeometry(width() - kMargenSpinner - kSpinner, (height() - kSpinner) / 2, kSpinner, kSpinner);
}
