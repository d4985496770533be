#pragma once
// "Consulta de <pet>" / "Editar consulta": the reason, the owner's account, the physical examination with its
// vital signs, findings, diagnosis, treatment, a prescription of any number of medicines, the next check-up and
// remarks of one consultation. A save sends every key (null where nothing was written) and closes the page with
// the saved consultation; a number that cannot be read is marked on its field and nothing is sent, so an edit
// never erases a stored weight or temperature by a typing slip.
#include "core/json/json.h"
#include "core/state/widget_ref.h"
#include "models/consulta_model.h"
#include "models/mascota_model.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CampoDesplegable;
class CampoFecha;
class CampoTexto;
class PrimaryButton;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One prescription line under edit: medicine, dose, frequency, duration and instructions.
class ItemReceta : public QWidget {
    Q_OBJECT
public:
    explicit ItemReceta(const std::optional<RecetaItemModel>& item, QWidget* parent = nullptr);

    // "Medicamento <n>", counted from 1.
    void setNumero(int numero);
    // The five keys in order: "medicamento" trimmed (never null), the other four text or null.
    Json toJson() const;
    bool sinMedicamento() const;

    CampoTexto* medicamento() const { return m_medicamento; }
    CampoTexto* dosis() const { return m_dosis; }
    CampoTexto* frecuencia() const { return m_frecuencia; }
    CampoTexto* duracion() const { return m_duracion; }
    CampoTexto* indicaciones() const { return m_indicaciones; }
    QToolButton* botonQuitar() const { return m_quitar; }

signals:
    void quitar();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CampoTexto* m_medicamento;
    CampoTexto* m_dosis;
    CampoTexto* m_frecuencia;
    CampoTexto* m_duracion;
    CampoTexto* m_indicaciones;
    QToolButton* m_quitar;
};

class ConsultaFormScreen : public PaginaDeFormulario {
    Q_OBJECT
public:
    explicit ConsultaFormScreen(MascotaModel mascota, std::optional<ConsultaModel> consulta = std::nullopt,
                                QWidget* parent = nullptr);

    bool esEdicion() const { return m_consulta.has_value(); }
    const MascotaModel& mascota() const { return m_mascota; }

    CampoTexto* motivo() const { return m_motivo; }
    CampoTexto* anamnesis() const { return m_anamnesis; }
    CampoTexto* peso() const { return m_peso; }
    CampoTexto* temperatura() const { return m_temperatura; }
    CampoTexto* frecuenciaCardiaca() const { return m_fc; }
    CampoTexto* frecuenciaRespiratoria() const { return m_fr; }
    CampoTexto* mucosas() const { return m_mucosas; }
    CampoTexto* hidratacion() const { return m_hidratacion; }
    CampoDesplegable* condicion() const { return m_selectorCondicion; }
    CampoTexto* examen() const { return m_examen; }
    CampoTexto* diagnostico() const { return m_diagnostico; }
    CampoTexto* tratamiento() const { return m_tratamiento; }
    CampoFecha* proximoControl() const { return m_campoProximoControl; }
    CampoTexto* observaciones() const { return m_observaciones; }
    PrimaryButton* botonGuardar() const { return m_guardar; }
    const QList<ItemReceta*>& receta() const { return m_receta; }

    std::optional<qint64> condicionCorporal() const { return m_condicion; }
    const std::optional<QDate>& fechaProximoControl() const { return m_proximo; }

    // "Agregar medicamento": an empty line at the end.
    ItemReceta* agregarMedicamento(const std::optional<RecetaItemModel>& item = std::nullopt);
    void quitarMedicamento(ItemReceta* item);
    void setProximoControl(std::optional<QDate> fecha);
    void guardar();

private:
    void construirColumna();
    QWidget* construirExamen(QWidget* padre);
    QWidget* construirCondicion(QWidget* padre);
    QWidget* construirReceta(QWidget* padre);
    void llenar(const ConsultaModel& c);
    void renumerar();
    // The number fields read, each unreadable one marked; false when one is.
    bool leerNumeros();
    Json cuerpo() const;

    MascotaModel m_mascota;
    std::optional<ConsultaModel> m_consulta;
    std::optional<qint64> m_condicion;
    std::optional<QDate> m_proximo;
    QList<ItemReceta*> m_receta;

    CampoTexto* m_motivo;
    CampoTexto* m_anamnesis;
    CampoTexto* m_peso;
    CampoTexto* m_temperatura;
    CampoTexto* m_fc;
    CampoTexto* m_fr;
    CampoTexto* m_mucosas;
    CampoTexto* m_hidratacion;
    CampoDesplegable* m_selectorCondicion;
    CampoTexto* m_examen;
    CampoTexto* m_diagnostico;
    CampoTexto* m_tratamiento;
    CampoFecha* m_campoProximoControl;
    CampoTexto* m_observaciones;
    QLabel* m_sinMedicamentos;
    QVBoxLayout* m_lineas;
    PrimaryButton* m_guardar;
    WidgetRef m_ref{this};
};
