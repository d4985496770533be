#pragma once
// The one description that goes with every file of an upload: "Subir estudio" for one file, "Subir 3 estudios"
// for three; the field "Descripción" takes the focus.
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;
class QWidget;

class SubirEstudioDialog : public FormularioDialog {
    Q_OBJECT
public:
    explicit SubirEstudioDialog(int archivos, QWidget* parent = nullptr);

    // Shown over the window of `desde`: the description as typed (maybe empty) on "Subir"; none when closed in
    // any other way.
    static QCoro::Task<std::optional<QString>> mostrar(QWidget* desde, int archivos);

    static QString tituloPara(int archivos);

    AppTextField* campoDescripcion() const { return m_descripcion; }
    QPushButton* botonSubir() const { return m_subir; }

private:
    AppTextField* m_descripcion;
    QPushButton* m_subir;
};
