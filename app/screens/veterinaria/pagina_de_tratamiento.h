#pragma once
// What the health book and the chronic medication tabs of a pet's record share: the page they stand in, their
// heading with its add button, the card of their dialogs, and the message of a failed save.
#include <QString>

#include <exception>
#include <initializer_list>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pagina_de_tratamiento {

// The tab's page: a scrolling column with a 20-pixel margin, centred, at most 820 wide, holding `partes` in order
// (the last one takes the height left).
void armar(QWidget* tab, std::initializer_list<QWidget*> partes);
// The title at the left and a text button with the add glyph at the right (`boton` is set to it).
QWidget* encabezado(const QString& titulo, const QString& textoDelBoton, const char* nombreDelBoton, QPushButton*& boton,
                    QWidget* padre);
// A dialog's column: 460 wide with the card, scrolling in a window too low for it. The caller fills the layout,
// then calls ajustar().
QVBoxLayout* columnaDeDialogo(QWidget* card, QScrollArea*& area);
void ajustar(QScrollArea* area);
// The message of a request error (the backend's, or the general one), "No se pudo guardar." for anything else.
QString mensajeDe(const std::exception_ptr& fallo);

}  // namespace pagina_de_tratamiento
