#pragma once
// "Consulta de <pet>": one recorded consultation, read only: the reason, when and by whom it was attended, the
// owner's account, the vital signs measured, findings, diagnosis, treatment, next check-up and remarks, the
// prescription with its actions (AccionesReceta), and the studies of the consultation. The pencil opens the form;
// when it closes the consultation is read again. The pet's name, the pencil and the prescription actions wait
// for the pet to load, and stay away if it cannot be loaded.
#include "models/consulta_model.h"
#include "models/mascota_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QString>

#include <optional>

class Estudios;
class QToolButton;
class QVBoxLayout;

class ConsultaScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit ConsultaScreen(QString consultaId, QWidget* parent = nullptr);

    const QString& consultaId() const { return m_consultaId; }
    QToolButton* accionEditar() const { return m_accionEditar; }
    // The studies block, once the consultation is known (it stays through reloads).
    Estudios* estudios() const { return m_estudios; }
    const std::optional<ConsultaModel>& consulta() const { return m_consulta; }
    const std::optional<MascotaModel>& mascota() const { return m_mascota; }

    // The pencil: the form over the loaded pet and consultation; afterwards the consultation is read again.
    void editar();

private:
    QWidget* construirColumna();
    void alCambiarConsulta(const AsyncValue<ConsultaModel>& valor);
    void observarMascota(const QString& mascotaId);
    void render();
    QWidget* construirSignos(const ConsultaModel& c);
    QWidget* construirReceta(const ConsultaModel& c);

    QString m_consultaId;
    QString m_mascotaId;
    std::optional<ConsultaModel> m_consulta;
    std::optional<MascotaModel> m_mascota;

    QToolButton* m_accionEditar;
    QVBoxLayout* m_columna;
    QWidget* m_bloque;
    Estudios* m_estudios = nullptr;
};
