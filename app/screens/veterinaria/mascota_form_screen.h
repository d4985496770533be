#pragma once
// "Nueva mascota" for an owner, or "Editar <name>": the pet's data (FormMascota), with the allergies and chronic
// diseases for a user who may see the clinical history and the date of death when editing. A save closes the page
// with the saved pet; a blank name, or a weight or height that cannot be read, is refused on the page (an edit
// never erases a stored weight by a typing slip).
#include "core/state/widget_ref.h"
#include "models/mascota_model.h"
#include "screens/comun/pagina_de_formulario.h"
#include "screens/veterinaria/campos_de_mascota.h"

#include <QString>

#include <memory>
#include <optional>

class PrimaryButton;

class MascotaFormScreen : public PaginaDeFormulario {
    Q_OBJECT
public:
    explicit MascotaFormScreen(QString duenoId, std::optional<MascotaModel> mascota = std::nullopt,
                               QWidget* parent = nullptr);

    static constexpr int kDuracionDelAviso = 4000;

    bool esEdicion() const { return m_mascota.has_value(); }
    FormMascota* form() const { return m_form; }
    FormMascotaController& controller() { return m_c; }
    PrimaryButton* botonGuardar() const { return m_guardar; }

    void guardar();

private:
    QString m_duenoId;
    std::optional<MascotaModel> m_mascota;
    FormMascotaController m_c;
    FormMascota* m_form = nullptr;
    PrimaryButton* m_guardar = nullptr;
    WidgetRef m_ref{this};
};
