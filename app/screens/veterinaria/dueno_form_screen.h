#pragma once
// "Nuevo paciente" / "Datos del dueño": an owner's contact data and, for a new owner, the first pet, sent together.
// A save needs the owner's name (and, for a new owner, the pet's); it closes the page with the stored owner. A
// request the backend refuses leaves the page open with everything typed and says why.
#include "core/json/json.h"
#include "core/navigation/screen.h"
#include "core/state/widget_ref.h"
#include "models/dueno_model.h"

#include <QWidget>

#include <optional>

class CampoDesplegable;
class CampoTexto;
class PrimaryButton;
class QVBoxLayout;

// The first pet of a new owner: its name, species, breed and sex, and (for those who see clinical records) its
// allergies and chronic diseases. The body has every key of a pet, null where the block asks nothing.
class PrimeraMascota : public QWidget {
    Q_OBJECT
public:
    explicit PrimeraMascota(QWidget* parent = nullptr);

    // Whether the allergy and chronic-disease fields show (and their keys go in the body).
    void setConClinica(bool conClinica);
    bool conClinica() const { return m_conClinica; }
    // The name, trimmed, is not empty.
    bool valido() const;
    Json toJson() const;

    CampoTexto* nombre() const { return m_nombre; }
    CampoDesplegable* especie() const { return m_especie; }
    CampoTexto* raza() const { return m_raza; }
    CampoDesplegable* sexo() const { return m_sexo; }
    CampoTexto* alergias() const { return m_alergias; }
    CampoTexto* enfermedadesCronicas() const { return m_cronicas; }

private:
    bool m_conClinica = false;
    CampoTexto* m_nombre;
    CampoDesplegable* m_especie;
    CampoTexto* m_raza;
    CampoDesplegable* m_sexo;
    CampoTexto* m_alergias;
    CampoTexto* m_cronicas;
    QWidget* m_clinica;  // the pair of clinical fields
};

class DuenoFormScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString kFaltaNombre = QStringLiteral("Falta el nombre y apellido del dueño.");
    static inline const QString kFaltaMascota = QStringLiteral("Falta el nombre de la mascota.");

    explicit DuenoFormScreen(std::optional<DuenoModel> dueno = std::nullopt, QWidget* parent = nullptr);

    bool esEdicion() const { return m_dueno.has_value(); }
    CampoTexto* nombre() const { return m_nombre; }
    CampoTexto* telefono() const { return m_telefono; }
    CampoTexto* direccion() const { return m_direccion; }
    CampoTexto* email() const { return m_email; }
    CampoTexto* dni() const { return m_dni; }
    // Only for a new owner; null when editing.
    PrimeraMascota* mascota() const { return m_mascota; }
    PrimaryButton* botonGuardar() const { return m_guardar; }

    // The five keys of an owner, in order.
    Json cuerpoDelDueno() const;
    void guardar();

private:
    QWidget* construirColumna();
    void construirMascota(QWidget* padre, QVBoxLayout* col);

    std::optional<DuenoModel> m_dueno;
    CampoTexto* m_nombre;
    CampoTexto* m_telefono;
    CampoTexto* m_direccion;
    CampoTexto* m_email;
    CampoTexto* m_dni;
    PrimeraMascota* m_mascota = nullptr;
    PrimaryButton* m_guardar;
    WidgetRef m_ref{this};
};
