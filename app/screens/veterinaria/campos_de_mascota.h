#pragma once
// A pet's identification data as a form: the values under edit (FormMascotaController) and the control that lays
// them out (FormMascota). The pet form page uses both, and the owner form embeds them for a new owner's first pet.
//
//   FormMascotaController c(mascota);                 // from the pet, or empty
//   auto* form = new FormMascota(&c, conClinica, mostrarFallecimiento);
//   ... on save: if (!form->leerNumeros()) return;   // an unreadable weight is marked, never sent as null
//                repo.crearMascota(duenoId, c.toJson(conClinica));
#include "core/json/json.h"
#include "models/mascota_model.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

class CampoDesplegable;
class CampoFecha;
class CampoTexto;
class QCheckBox;

class FormMascotaController {
public:
    static inline const QString kEspeciePorDefecto = QStringLiteral("perro");

    // Every value from the pet, or empty (species "perro") without one.
    explicit FormMascotaController(const std::optional<MascotaModel>& mascota = std::nullopt);

    // The texts as typed.
    QString nombre;
    QString raza;
    QString pelaje;
    QString peso;
    QString altura;
    QString microchip;
    QString senasParticulares;
    QString alimentacion;
    QString observaciones;
    QString alergias;
    QString enfermedadesCronicas;
    // The choices. A stored species or sex outside the lists is kept as it is.
    QString especie = kEspeciePorDefecto;
    std::optional<QString> sexo;
    std::optional<QDate> fechaNacimiento;
    bool nacimientoAproximado = false;
    std::optional<bool> castrado;
    std::optional<QDate> fallecidaAt;

    // The name, trimmed, is not empty.
    bool valido() const;
    // Whether the weight and the height can be read: blank or a number ("4,5").
    bool pesoLegible() const;
    bool alturaLegible() const;

    // The body of a pet: fifteen keys always, in order, null where nothing (or nothing readable) was written;
    // "alergias" and "enfermedades_cronicas" after them only with `conClinica`.
    Json toJson(bool conClinica) const;

    // The species of the drop-down, in order: code and label.
    static const QList<QPair<QString, QString>>& especies();
};

class FormMascota : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNumeroIlegible = QStringLiteral("Escribí un número, por ejemplo 4,5.");

    // Edits `controller`, which must outlive the form; every change goes into it at once.
    FormMascota(FormMascotaController* controller, bool conClinica, bool mostrarFallecimiento,
                QWidget* parent = nullptr);

    // Shows or hides "Alergias" and "Enfermedades crónicas" (the signed-in user may change).
    void setConClinica(bool conClinica);
    bool conClinica() const { return m_conClinica; }
    // Marks the weight and the height when their text cannot be read, clears the marks otherwise; false when one
    // is marked.
    bool leerNumeros();

    FormMascotaController* controller() const { return m_c; }
    CampoTexto* nombre() const { return m_nombre; }
    CampoDesplegable* especie() const { return m_especie; }
    CampoTexto* raza() const { return m_raza; }
    CampoDesplegable* sexo() const { return m_sexo; }
    CampoDesplegable* castrado() const { return m_castrado; }
    CampoFecha* fechaNacimiento() const { return m_nacimiento; }
    QCheckBox* aproximado() const { return m_aproximado; }
    CampoTexto* peso() const { return m_peso; }
    CampoTexto* altura() const { return m_altura; }
    CampoTexto* pelaje() const { return m_pelaje; }
    CampoTexto* microchip() const { return m_microchip; }
    CampoTexto* senas() const { return m_senas; }
    CampoTexto* alimentacion() const { return m_alimentacion; }
    CampoTexto* alergias() const { return m_alergias; }
    CampoTexto* enfermedadesCronicas() const { return m_cronicas; }
    CampoTexto* observaciones() const { return m_observaciones; }
    CampoFecha* fallecimiento() const { return m_fallecimiento; }

private:
    void construirIdentidad(class QVBoxLayout* col);
    void construirCuerpo(class QVBoxLayout* col);
    void construirNotas(class QVBoxLayout* col, bool mostrarFallecimiento);
    CampoTexto* campo(const char* nombre, CampoTexto*& destino, QString FormMascotaController::*valor,
                      const QString& etiqueta, const QString& ayuda = QString(), int lineas = 1);
    QWidget* desplegable(const char* nombre, CampoDesplegable*& destino, const QString& etiqueta);
    QDate hoy() const;

    FormMascotaController* m_c;
    bool m_conClinica;
    CampoTexto* m_nombre = nullptr;
    CampoDesplegable* m_especie = nullptr;
    CampoTexto* m_raza = nullptr;
    CampoDesplegable* m_sexo = nullptr;
    CampoDesplegable* m_castrado = nullptr;
    CampoFecha* m_nacimiento = nullptr;
    QCheckBox* m_aproximado = nullptr;
    CampoTexto* m_peso = nullptr;
    CampoTexto* m_altura = nullptr;
    CampoTexto* m_pelaje = nullptr;
    CampoTexto* m_microchip = nullptr;
    CampoTexto* m_senas = nullptr;
    CampoTexto* m_alimentacion = nullptr;
    CampoTexto* m_alergias = nullptr;
    CampoTexto* m_cronicas = nullptr;
    CampoTexto* m_observaciones = nullptr;
    CampoFecha* m_fallecimiento = nullptr;
};
