#pragma once
// "Empleados": the business's staff, shown to the owner. Each row offers the role, permissions,
// commission and suspension of that employee; the own row offers nothing. The title band opens the
// commission report and the floating button the new-employee form.
#include "models/empleado_model.h"
#include "screens/comun/pagina_de_lista.h"

#include <QList>
#include <QString>

#include <optional>

class DialogCard;
class QLabel;
class QMenu;
class QToolButton;
class EmpleadosListScreen;

// One row: avatar, name, e-mail with role, commission and status (a status this version does not know as
// it came), and the row's menu (or "Vos").
class EmpleadoTile : public QWidget {
    Q_OBJECT
public:
    EmpleadoTile(const EmpleadoModel& empleado, bool esPropio, EmpleadosListScreen* pantalla,
                 QWidget* parent = nullptr);

    // An entry of the row's menu: its text and the value it answers.
    struct Entrada {
        QString texto;
        QString valor;
        bool operator==(const Entrada&) const = default;
    };
    static QList<Entrada> entradasDeMenu(const EmpleadoModel& empleado);
    static QString textoDeSubtitulo(const EmpleadoModel& empleado);
    // "Comisión sobre sus ventas": answers the trimmed text on "Guardar", nothing on "Cancelar".
    static DialogCard* dialogoDeComision(const std::optional<qint64>& actual);

    // Runs the menu entry `valor`, as picking it does.
    void elegir(const QString& valor);
    // The row's menu, built afresh and shown under its button.
    QMenu* abrirMenu();

    const EmpleadoModel& empleado() const { return m_empleado; }
    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QLabel* vos() const { return m_vos; }
    QToolButton* botonMenu() const { return m_menu; }
    QWidget* avatar() const { return m_avatar; }

private:
    void cambiarRole(const QString& role);
    void cambiarEstado(EstadoEmpleado estado);
    void editarComision();
    void abrirPermisos();

    EmpleadoModel m_empleado;
    EmpleadosListScreen* m_pantalla;
    QWidget* m_avatar;
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QLabel* m_vos = nullptr;
    QToolButton* m_menu = nullptr;
};

class EmpleadosListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit EmpleadosListScreen(QWidget* parent = nullptr);

    QList<EmpleadoTile*> filas() const;
    QToolButton* botonComisiones() const { return m_comisiones; }
    // The new-employee form.
    void abrirNuevo() override;

    using PaginaDeLista::ref;

private:
    std::optional<QString> m_usuarioId;
    QToolButton* m_comisiones;
};
