#pragma once
// Closing a register: the cash counted, shown against the cash expected when the register's summary is
// known. The dialog compares nothing: the backend answers the computed amount and the difference, and
// each caller shows them (the register screen, the devices list for another device's register).
#include "models/caja_resumen_model.h"
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

class AppTextField;
class QLabel;
class QPushButton;

class CerrarCajaDialog : public FormularioDialog {
    Q_OBJECT
public:
    // `resumen`: the summary of the register being closed, none when it carries none (opened offline,
    // read from the local tables).
    explicit CerrarCajaDialog(std::optional<CajaResumenModel> resumen, QWidget* parent = nullptr);

    // Shown over the window of `desde` with the focus in the amount: the counted cash in cents (0 or more),
    // none when cancelled or dismissed.
    static QCoro::Task<std::optional<qint64>> mostrar(QWidget* desde, std::optional<CajaResumenModel> resumen);

    QLabel* lineaEsperado() const { return m_esperado; }
    QLabel* lineaCuentaCorriente() const { return m_cuentaCorriente; }  // none unless the summary has some
    AppTextField* campoMonto() const { return m_monto; }
    QPushButton* botonCerrar() const { return m_cerrar; }

    // "Cerrar caja", or Enter in the amount: a readable amount not below 0, or the dialog stays open.
    void confirmar();

private:
    QLabel* m_esperado;
    QLabel* m_cuentaCorriente = nullptr;
    AppTextField* m_monto;
    QPushButton* m_cerrar;
};
