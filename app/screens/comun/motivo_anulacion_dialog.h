#pragma once
// The cancel-with-reason dialog of voiding a sale, and of cancelling a quote, a delivery note or a purchase
// (each gives its own title): one "Motivo" field, "Cancelar" and "Anular". The result is the reason trimmed,
// possibly empty; Cancelar, Escape and a click outside give none. Callers go on only with a non-empty reason.
//
//   const std::optional<QString> motivo = co_await MotivoAnulacionDialog::pedir(this, QStringLiteral("Anular venta"));
#include "core/widgets/dialog_host.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;

class MotivoAnulacionDialog : public DialogCard {
    Q_OBJECT
public:
    explicit MotivoAnulacionDialog(const QString& titulo, QWidget* parent = nullptr);

    AppTextField* campoMotivo() const { return m_motivo; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    QPushButton* botonAnular() const { return m_anular; }

    // Shows the dialog in the window of `desde` and awaits it: none when the window has no dialog layer, and
    // none as soon as `desde` is destroyed (the dialog closes with the page that asked).
    static QCoro::Task<std::optional<QString>> pedir(QWidget* desde, QString titulo);

private:
    AppTextField* m_motivo;
    QPushButton* m_cancelar;
    QPushButton* m_anular;
};
