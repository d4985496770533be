#pragma once
// A payment on a current account (of a customer or to a supplier): the amount, the payment method and an
// optional note. The amount is read the Argentine way (parsePrecio of core/formato/dinero.h: exact, no
// floating point) and must be above 0 and not above the balance owed that the dialog was built with; a refused
// amount keeps the dialog open with its message in red, until another message replaces it.
//
//   const std::optional<PagoCtaCte> pago = co_await PagoCtaCteDialog::pedir(this, saldo);
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>
#include <variant>

class AppTextField;
class FormaPagoSelector;
class QLabel;
class QPushButton;

struct PagoCtaCte {
    QString formaPago;
    qint64 monto = 0;             // cents, above 0
    std::optional<QString> nota;  // trimmed; none when blank

    bool operator==(const PagoCtaCte&) const = default;
};
Q_DECLARE_METATYPE(PagoCtaCte)

class PagoCtaCteDialog : public FormularioDialog {
    Q_OBJECT
public:
    inline static const QString kMontoInvalido = QStringLiteral("Ingresá un monto válido.");
    inline static const QString kSuperaElSaldo = QStringLiteral("El monto no puede superar el saldo adeudado.");

    // `saldo`: the balance owed, in cents, the upper bound of the payment.
    explicit PagoCtaCteDialog(qint64 saldo, QWidget* parent = nullptr);

    // Shown over the window of `desde`, the focus in the amount; none when cancelled or dismissed, and none
    // as soon as `desde` is destroyed (the dialog closes with the page that asked).
    static QCoro::Task<std::optional<PagoCtaCte>> pedir(QWidget* desde, qint64 saldo);

    // The amount typed, in cents, or the message that refuses it.
    static std::variant<qint64, QString> leerMonto(const QString& texto, qint64 saldo);

    qint64 saldo() const { return m_saldo; }
    AppTextField* campoMonto() const { return m_monto; }
    FormaPagoSelector* selectorFormaPago() const { return m_forma; }
    AppTextField* campoNota() const { return m_nota; }
    QLabel* etiquetaError() const { return m_error; }
    QPushButton* botonRegistrar() const { return m_registrar; }
    QString formaPago() const;

    // "Registrar": closes with the payment, or shows why it cannot.
    void registrar();

private:
    qint64 m_saldo;
    AppTextField* m_monto;
    FormaPagoSelector* m_forma;
    AppTextField* m_nota;
    QLabel* m_error;
    QPushButton* m_registrar;
};
