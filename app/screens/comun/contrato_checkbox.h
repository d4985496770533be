#pragma once
// The read-and-accept control of the contract of use, for the dark pages (the contract screen and the
// business registration): a checkbox, "Leí y acepto el contrato de uso." with the link to the contract
// page, and an optional error text below.
#include "core/state/widget_ref.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

class ContratoCheckbox : public QWidget {
    Q_OBJECT
public:
    // `alCambiar` receives every new value of the checkbox.
    ContratoCheckbox(bool valor, std::function<void(bool)> alCambiar, std::optional<QString> error = std::nullopt,
                     QWidget* parent = nullptr);

    bool valor() const;
    void setValor(bool valor);
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;

    QCheckBox* casilla() const { return m_casilla; }
    QLabel* enlace() const { return m_enlace; }

    // The contract page (the MORVANTEL_CONTRATO_URL build setting).
    static QString direccionDelContrato();

private:
    void abrirContrato();

    WidgetRef m_ref{this};
    std::function<void(bool)> m_alCambiar;
    QCheckBox* m_casilla;
    QLabel* m_enlace;
    QLabel* m_error;
};
