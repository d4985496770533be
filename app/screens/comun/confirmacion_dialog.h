#pragma once
// A question before an action that cannot be taken back: a title, the text of what will happen, "Cancelar" (or
// the page's own words for staying, false) and a filled confirm button (true). A dismissal counts as no.
//
//   if (co_await ConfirmacionDialog::pedir(this, QStringLiteral("Confirmar remito"), texto)) ...
#include "core/widgets/dialog_host.h"

#include <QCoro/QCoroTask>
#include <QString>

class QLabel;
class QPushButton;

class ConfirmacionDialog : public DialogCard {
    Q_OBJECT
public:
    ConfirmacionDialog(const QString& titulo, const QString& texto,
                       const QString& confirmar = QStringLiteral("Confirmar"), QWidget* parent = nullptr,
                       const QString& cancelar = QStringLiteral("Cancelar"));

    QLabel* texto() const { return m_texto; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    QPushButton* botonConfirmar() const { return m_confirmar; }

    // Shown over the window of `desde`; true only for the confirm button (false without a dialog layer).
    static QCoro::Task<bool> pedir(QWidget* desde, QString titulo, QString texto,
                                   QString confirmar = QStringLiteral("Confirmar"),
                                   QString cancelar = QStringLiteral("Cancelar"));

private:
    QLabel* m_texto;
    QPushButton* m_cancelar;
    QPushButton* m_confirmar;
};
