/*
 * Asks a yes/no question in a card and turns the reply into a bool. Each button carries its answer
 * as a QVariant, false to stay and true to go ahead; pedir() shows the card, waits and reads that
 * value.
 */
#include "screens/comun/confirmacion_dialog.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoDelTexto = 380;
}  // namespace

ConfirmacionDialog::ConfirmacionDialog(const QString& titulo, const QString& texto, const QString& confirmar,
                                       QWidget* parent, const QString& cancelar)
    : DialogCard(parent) {
    setObjectName(QStringLiteral("ConfirmacionDialog"));
    setTitle(titulo);
    m_texto = etiquetaDeTema(texto, AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, this, "texto");
    m_texto->setWordWrap(true);
    // The fixed width makes long text wrap and grow downwards instead of widening the card.
    m_texto->setFixedWidth(kAnchoDelTexto);
    body()->addWidget(m_texto);
    m_cancelar = addAction(cancelar, QVariant(false));
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_confirmar = addAction(confirmar, QVariant(true));
    m_confirmar->setObjectName(QStringLiteral("confirmar"));
    m_confirmar->setProperty("variante", QStringLiteral("relleno"));
    // Style sheets do not re-evaluate property selectors when a property changes; polishing again
    // applies the variant.
    m_confirmar->style()->unpolish(m_confirmar);
    m_confirmar->style()->polish(m_confirmar);
}

QCoro::Task<bool> ConfirmacionDialog::pedir(QWidget* desde, QString titulo, QString texto, QString confirmar,
                                            QString cancelar) {
    DialogHost* host = DialogHost::of(desde);
    if (!host) co_return false;
    const auto respuesta = co_await host->mostrar(new ConfirmacionDialog(titulo, texto, confirmar, nullptr, cancelar));
    // A dismissal brings no value, so its presence is tested before toBool().
    co_return respuesta && respuesta->toBool();
}
