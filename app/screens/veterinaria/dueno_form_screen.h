#pragma once
// "Nuevo paciente" / "Datos del dueño": an owner's contact data and, for a new owner, the first pet, sent together.
// A save needs the owner's name (and, for a new owner, the pet's); it closes the page with the stored owner. A
// request the backend refuses leaves the page open with everything typed and says why.
#include "core/json/json.h"
#include "core/state/widget_ref.h"
#include "models/dueno_model.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QWidget>

#include <memory>
#include <optional>

class CampoDesplegable;
class CampoTexto;
class FormMascota;
class FormMascotaController;
class PrimaryButton;
class QVBoxLayout;

class DuenoFormScreen : public PaginaDeFormulario {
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
    // The first pet's form, only for a new owner; null when editing.
    FormMascota* mascota() const { return m_mascota; }
    PrimaryButton* botonGuardar() const { return m_guardar; }

    // The five keys of an owner, in order.
    Json cuerpoDelDueno() const;
    void guardar();

private:
    void construirMascota(QWidget* padre, QVBoxLayout* col);

    std::optional<DuenoModel> m_dueno;
    CampoTexto* m_nombre;
    CampoTexto* m_telefono;
    CampoTexto* m_direccion;
    CampoTexto* m_email;
    CampoTexto* m_dni;
    std::unique_ptr<FormMascotaController> m_controladorDeMascota;
    FormMascota* m_mascota = nullptr;
    PrimaryButton* m_guardar;
    WidgetRef m_ref{this};
};
