#pragma once
// A pet's chronic medication, a tab of its record: the drugs it takes continuously, in the backend's order (grey
// once stopped). "Agregar" and a tap on a row open the medication dialog; a medication is stopped by giving it an
// end day. After each write the list is read again.
#include "models/medicacion_model.h"
#include "screens/veterinaria/pestana_de_tratamiento.h"

#include <QString>
#include <QStringList>

#include <optional>

class MedicacionCronica : public PestanaDeTratamiento<MedicacionModel> {
    Q_OBJECT
public:
    explicit MedicacionCronica(QString mascotaId, QWidget* parent = nullptr);

    // The lines under a row's title: dose and frequency; the start day; the end day of a stopped one; indications.
    static QStringList lineasDe(const MedicacionModel& m);

    QPushButton* botonAgregar() const { return boton(); }

    // The dialog, empty for a new medication or filled from `medicacion`, then the save when it has a drug.
    void editar(const std::optional<MedicacionModel>& medicacion = std::nullopt);

private:
    QWidget* filaDe(const MedicacionModel& m, QWidget* padre) override;
};
