#pragma once
// A cash entry or withdrawal: the kind, a positive amount and the reason, which is required.
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;

struct MovimientoDeCaja {
    qint64 monto = 0;  // cents, above 0; the kind carries the direction
    QString nota;      // trimmed, never empty
    QString tipo;      // CajaMovimientoModel::kTipoIngreso or kTipoRetiro
};
Q_DECLARE_METATYPE(MovimientoDeCaja)

class MovimientoDialog : public FormularioDialog {
    Q_OBJECT
public:
    explicit MovimientoDialog(QWidget* parent = nullptr);

    // Shown over the window of `desde`; none when cancelled or dismissed.
    static QCoro::Task<std::optional<MovimientoDeCaja>> mostrar(QWidget* desde);

    QPushButton* botonIngreso() const { return m_ingreso; }
    QPushButton* botonRetiro() const { return m_retiro; }
    AppTextField* campoMonto() const { return m_monto; }
    AppTextField* campoMotivo() const { return m_motivo; }
    QPushButton* botonConfirmar() const { return m_confirmar; }
    bool esIngreso() const;

    // "Confirmar": an amount above 0 and a reason that is not blank, or the dialog stays open.
    void confirmar();

private:
    QPushButton* m_ingreso;
    QPushButton* m_retiro;
    AppTextField* m_monto;
    AppTextField* m_motivo;
    QPushButton* m_confirmar;
};
