/*
 * Makes themed plain-text labels: `etiquetaDeTema` creates the label and hands it to
 * `conEstiloDeTema`, which styles it in place and returns the same pointer, so calls can be
 * nested.
 */
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>

QLabel* etiquetaDeTema(const QString& texto, const QFont& fuente, AppTheme::Rol rol, QWidget* padre,
                       const char* nombre) {
    return conEstiloDeTema(new QLabel(texto, padre), fuente, rol, nombre);
}

QLabel* conEstiloDeTema(QLabel* l, const QFont& fuente, AppTheme::Rol rol, const char* nombre) {
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(fuente);
    l->setTextFormat(Qt::PlainText);
    AppTheme::aplicarRol(l, rol);
    return l;
}
