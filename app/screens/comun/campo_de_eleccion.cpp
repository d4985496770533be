/*
 * Builds a read-only field whose clicks and confirming keys go to a callback instead of to text
 * editing. One event filter, owned by the field, is installed on both the field and the line edit
 * inside it, because either of them can receive the event. Setting the text after a choice is left
 * to the code that created the field.
 */
#include "screens/comun/campo_de_eleccion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Turns the field's click and its Enter and Space into the tap.
class TocarCampo : public QObject {
public:
    // The field and its editor are kept as plain objects: the filter also sees the events of their destruction.
    TocarCampo(AppTextField* campo, std::function<void()> alTocar)
        : QObject(campo), m_campo(campo), m_edicion(campo->lineEdit()), m_alTocar(std::move(alTocar)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_campo || watched == m_edicion) {
            const bool clic = event->type() == QEvent::MouseButtonRelease &&
                              static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            bool tecla = false;
            if (event->type() == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent*>(event)->key();
                tecla = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
            }
            // Both events are consumed even when the callback is empty, so they do not reach the
            // line edit. The click counts on release; the press and other keys pass through.
            if (clic || tecla) {
                if (m_alTocar) m_alTocar();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Compared by address only, never dereferenced.
    const QObject* m_campo;
    const QObject* m_edicion;
    std::function<void()> m_alTocar;
};

}  // namespace

AppTextField* campoDeEleccion(AppTextField::Options opciones, const char* nombre, QWidget* padre,
                              std::function<void()> alTocar) {
    auto* campo = new AppTextField(std::move(opciones), padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    campo->lineEdit()->setReadOnly(true);
    campo->lineEdit()->setCursor(Qt::PointingHandCursor);
    campo->setCursor(Qt::PointingHandCursor);
    // Parented to the field, so the filter is deleted with it.
    auto* filtro = new TocarCampo(campo, std::move(alTocar));
    campo->installEventFilter(filtro);
    campo->lineEdit()->installEventFilter(filtro);
    return campo;
}
