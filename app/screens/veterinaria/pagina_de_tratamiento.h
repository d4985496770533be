#pragma once
// What the health book and the chronic medication tabs of a pet's record share: their heading with its add button,
// the card of their dialogs, and the message of a failed save; with the studies tab, the page they stand in, a row
// that can be deleted and the question before deleting it.
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>

class DialogCard;
class FilaDeLista;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pagina_de_tratamiento {

// A tab's page: at most this wide, centred, inside this margin.
constexpr int kAnchoDePagina = 820;
constexpr int kMargenDePagina = 20;

// The tab's page: a scrolling column with a kMargenDePagina margin, centred, at most kAnchoDePagina wide, holding
// `partes` in order (the last one takes the height left).
void armar(QWidget* tab, std::initializer_list<QWidget*> partes);
// The title at the left and a text button with the add glyph at the right (`boton` is set to it).
QWidget* encabezado(const QString& titulo, const QString& textoDelBoton, const char* nombreDelBoton,
                    QPushButton*& boton, QWidget* padre);
// A dialog's column: 460 wide with the card, scrolling in a window too low for it. The caller fills the layout,
// then calls ajustar().
QVBoxLayout* columnaDeDialogo(QWidget* card, QScrollArea*& area);
void ajustar(QScrollArea* area);
// A list row with the "Borrar" glyph at its right (a button named "borrar" that runs `alBorrar`). The holder is named
// `nombre` and keeps the record's id in the property `propiedad`; the caller fills `fila`.
struct FilaConBorrar {
    QWidget* contenedor;
    FilaDeLista* fila;
};
FilaConBorrar filaConBorrar(const char* nombre, const char* propiedad, const QString& id, QWidget* padre,
                            std::function<void()> alBorrar);
// The question before deleting a record (object name "confirmarBorrado"): `titulo`, `texto`, "Volver" (false) and
// "Borrar" (true).
DialogCard* tarjetaDeBorrado(const QString& titulo, const QString& texto);
// The message of a request error (the backend's, or the general one), "No se pudo guardar." for anything else.
QString mensajeDe(const std::exception_ptr& fallo);

}  // namespace pagina_de_tratamiento
