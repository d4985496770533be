#pragma once
// "Pago en efectivo": the amount to collect, what the customer hands over and the change. Only shown: the
// amount typed and the change are neither stored nor sent with the sale. Answers true when confirmed; a tap
// outside or "Cancelar" answers nothing. The field reads money as every typed amount is read (parsePrecio:
// "1.234,56", "1.500") and takes only keys that keep it readable or on the way to it.
#include "core/platform/timers.h"
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppTextField;
class QLabel;
class QPushButton;
class QWidget;

class EfectivoPagoDialog : public FormularioDialog {
    Q_OBJECT
public:
    static inline const QString kNoAlcanza = QStringLiteral("El monto no alcanza a cubrir el total.");

    // `total`: the amount to collect, in cents.
    explicit EfectivoPagoDialog(qint64 total, QWidget* parent = nullptr);

    // Shown over the window of `desde` with the focus in the field; true when the payment was confirmed.
    static QCoro::Task<std::optional<bool>> mostrar(QWidget* desde, qint64 total,
                                                    TimerSource& timers = SystemTimerSource::instance());

    qint64 total() const { return m_total; }
    // The typed amount in cents; none while the field holds no amount the reader reads.
    std::optional<qint64> pagado() const { return m_pagado; }
    // pagado - total; none while pagado is none.
    std::optional<qint64> vueltoCentavos() const;
    bool puedeConfirmar() const;

    AppTextField* campo() const { return m_campo; }
    QLabel* textoVuelto() const { return m_vuelto; }
    QLabel* textoNoAlcanza() const { return m_noAlcanza; }
    QPushButton* botonConfirmar() const { return m_confirmar; }

private:
    void onChanged(const QString& texto);
    void render();
    void confirmar();

    qint64 m_total;
    std::optional<qint64> m_pagado;
    AppTextField* m_campo;
    QWidget* m_filaVuelto;
    QLabel* m_vuelto;
    QLabel* m_noAlcanza;
    QPushButton* m_confirmar;
};
