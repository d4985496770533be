#pragma once
// A delivery note in the list: its number and date, the total and, under it, its state in the state's colour.
// Tapping it runs the callback.
#include "core/theme/app_theme.h"
#include "models/remito_model.h"
#include "screens/comun/fila_de_lista.h"

#include <functional>

class QLabel;

class RemitoListItem : public FilaDeLista {
    Q_OBJECT
public:
    RemitoListItem(const RemitoModel& remito, std::function<void()> alTocar, QWidget* parent = nullptr);

    QLabel* estado() const { return m_estado; }

    // "Vigente", "Convertido", "Anulado"; any other code as it is.
    static QString etiquetaDeEstado(const QString& estado);
    // The state's colour in the list: converted green, voided red, any other the section's teal.
    static AppTheme::Rol colorEstado(const QString& estado);
    // The chip of the detail: white on the section's teal in force, on green converted, on red otherwise.
    static AppTheme::Rol chipDeEstado(const QString& estado);

private:
    QLabel* m_estado;
};
