#pragma once
// "Permisos de <name>": the permission checkboxes of one employee, by group. The chosen keys keep their
// order, keys this page does not know included, and are sent back as they stand.
#include "core/state/state.h"
#include "models/empleado_model.h"
#include "screens/comun/pagina_de_formulario.h"

#include <QList>
#include <QMap>
#include <QString>

class QCheckBox;
class QPushButton;

class EmpleadoPermisosScreen : public PaginaDeFormulario {
    Q_OBJECT
public:
    explicit EmpleadoPermisosScreen(EmpleadoModel empleado, QWidget* parent = nullptr);

    struct Permiso {
        QString clave;
        QString etiqueta;
    };
    struct Grupo {
        QString titulo;
        QList<Permiso> permisos;
    };
    static const QList<Grupo>& grupos();

    const QList<QString>& elegidos() const { return m_elegidos; }
    QCheckBox* casilla(const QString& clave) const { return m_casillas.value(clave); }
    QPushButton* botonGuardar() const { return m_guardar; }

    void guardar();

private:
    void marcar(const QString& clave, bool marcado);

    EmpleadoModel m_empleado;
    QList<QString> m_elegidos;
    QMap<QString, QCheckBox*> m_casillas;
    QPushButton* m_guardar;
    WidgetRef m_ref{this};
};
