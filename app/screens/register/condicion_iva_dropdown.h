#pragma once
// The drop-down of the registration form that picks the new business's VAT condition, with an optional
// error text below it. It starts with no choice.
#include "models/tenant_registration_data.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

class CondicionIvaDropdown : public QWidget {
    Q_OBJECT
public:
    using AlCambiar = std::function<void(std::optional<CondicionIva>)>;

    CondicionIvaDropdown(std::optional<CondicionIva> valor, AlCambiar alCambiar,
                         std::optional<QString> error = std::nullopt, QWidget* parent = nullptr);

    std::optional<CondicionIva> valor() const;
    void setValor(std::optional<CondicionIva> valor);
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;

    QComboBox* combo() const { return m_combo; }

    // "Monotributista", "Responsable Inscripto", "Exento".
    static QString etiqueta(CondicionIva condicion);

private:
    AlCambiar m_alCambiar;
    QComboBox* m_combo;
    QLabel* m_error;
};
