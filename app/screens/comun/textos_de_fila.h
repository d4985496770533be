#pragma once
// The two texts of a list row of the cash register history, the staff, the devices and the reports: the title
// over a subtitle that wraps, in a column that takes the row's spare width.
//
//   auto* fila = new QHBoxLayout(this);
//   fila->addWidget(avatar);
//   const TextosDeFila textos = agregarTextosDeFila(fila, empleado.name, textoDeSubtitulo(empleado), this);
//   fila->addWidget(menu);
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

struct TextosDeFila {
    QLabel* titulo;     // object name "titulo"
    QLabel* subtitulo;  // object name "subtitulo"
};

TextosDeFila agregarTextosDeFila(QHBoxLayout* fila, const QString& titulo, const QString& subtitulo, QWidget* padre);
