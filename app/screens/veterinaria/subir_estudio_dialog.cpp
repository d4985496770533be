/*
 * Asks for one description and closes with it. Submitting the field clicks the button, so both
 * ways pass through the same cerrar() call, whose text mostrar() hands to the awaiting caller.
 */
#include "screens/veterinaria/subir_estudio_dialog.h"

#include "core/widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

SubirEstudioDialog::SubirEstudioDialog(int archivos, QWidget* parent) : FormularioDialog(parent) {
    setObjectName(QStringLiteral("SubirEstudioDialog"));
    setTitle(tituloPara(archivos));
    auto* contenido = new QWidget(this);
    QVBoxLayout* col = columna(contenido);
    AppTextField::Options o;
    o.label = QStringLiteral("Descripción");
    o.hint = QStringLiteral("Ej.: Radiografía de cadera");
    // m_subir is still unset when this lambda is made; it is read through `this` at submission,
    // after the constructor has assigned it.
    o.onSubmitted = [this](const QString&) { m_subir->click(); };
    m_descripcion = new AppTextField(std::move(o), contenido);
    m_descripcion->setObjectName(QStringLiteral("descripcion"));
    col->addWidget(m_descripcion);
    m_subir = acciones(QStringLiteral("Subir"), "subir", [this] { cerrar(QVariant(m_descripcion->text())); });
}

QString SubirEstudioDialog::tituloPara(int archivos) {
    return archivos == 1 ? QStringLiteral("Subir estudio") : QStringLiteral("Subir %1 estudios").arg(archivos);
}

QCoro::Task<std::optional<QString>> SubirEstudioDialog::mostrar(QWidget* desde, int archivos) {
    auto* dialogo = new SubirEstudioDialog(archivos);
    co_return co_await DialogHost::mostrarConFoco<QString>(desde, dialogo, dialogo->campoDescripcion());
}
