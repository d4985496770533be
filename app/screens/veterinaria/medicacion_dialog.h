#pragma once
// "Medicación crónica" (a new one) or "Editar medicación": the drug, dose, frequency, the start day, the end day
// (none while the pet still takes it; giving one stops it) and indications.
#include "core/json/json.h"
#include "core/widgets/dialog_host.h"
#include "models/medicacion_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QMetaType>
#include <QString>

#include <optional>

class CampoFecha;
class CampoTexto;
class QPushButton;

// What the dialog answers on "Guardar", as typed.
struct DatosDeMedicacion {
    QString medicamento;
    QString dosis;
    QString frecuencia;
    QDate desde;
    std::optional<QDate> hasta;
    QString indicaciones;

    bool sinMedicamento() const { return medicamento.trimmed().isEmpty(); }
    // "medicamento" trimmed, "dosis", "frecuencia", "desde", "hasta", "indicaciones", in this order; no active flag.
    Json toJson() const;
};
Q_DECLARE_METATYPE(DatosDeMedicacion)

class MedicacionDialog : public DialogCard {
    Q_OBJECT
public:
    // Filled from `medicacion` when given; `hoy` is the start day of a new one, or of one that has none.
    MedicacionDialog(const std::optional<MedicacionModel>& medicacion, QDate hoy, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<DatosDeMedicacion>> mostrar(QWidget* desde,
                                                                 std::optional<MedicacionModel> medicacion, QDate hoy);

    DatosDeMedicacion datos() const;

    CampoTexto* medicamento() const { return m_medicamento; }
    CampoTexto* dosis() const { return m_dosis; }
    CampoTexto* frecuencia() const { return m_frecuencia; }
    CampoFecha* desde() const { return m_desde; }
    CampoFecha* hasta() const { return m_hasta; }
    CampoTexto* indicaciones() const { return m_indicaciones; }
    QPushButton* botonGuardar() const { return m_guardar; }

private:
    QDate m_hoy;
    QDate m_fechaDesde;
    std::optional<QDate> m_fechaHasta;
    CampoTexto* m_medicamento;
    CampoTexto* m_dosis;
    CampoTexto* m_frecuencia;
    CampoFecha* m_desde;
    CampoFecha* m_hasta;
    CampoTexto* m_indicaciones;
    QPushButton* m_guardar;
};
