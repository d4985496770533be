// The drop-downs of the forms: an open list shows every entry when they fit, whether the drop-down had the focus
// (a tap gives it) or not.
#include "core/widgets/campo_desplegable.h"

#include "core/widgets/ui_fixture.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

class CampoDesplegableTest : public UiTest {};

TEST_F(CampoDesplegableTest, LaListaAbiertaMuestraTodasLasEntradas) {
    const QStringList sexos = {QStringLiteral("Sin cargar"), QStringLiteral("Macho"), QStringLiteral("Hembra")};
    const QStringList animales = {QStringLiteral("Perro"),  QStringLiteral("Gato"),   QStringLiteral("Ave"),
                                  QStringLiteral("Conejo"), QStringLiteral("Roedor"), QStringLiteral("Reptil"),
                                  QStringLiteral("Otro")};
    QWidget ventana;
    ventana.resize(600, 500);
    auto* col = new QVBoxLayout(&ventana);
    // Takes the focus away from the drop-downs for the "sin foco" rounds.
    auto* otro = new QLineEdit;
    auto* sexo = new CampoDesplegable(QStringLiteral("Sexo"));
    sexo->addItems(sexos);
    auto* animal = new CampoDesplegable(QStringLiteral("Animal *"));
    animal->addItems(animales);
    auto* plano = new QComboBox;  // a drop-down of the style sheet's own look
    plano->addItems(sexos);
    col->addWidget(otro);
    col->addWidget(sexo);
    col->addWidget(animal);
    col->addWidget(plano);
    col->addStretch(1);
    // The window has to be active, or setFocus would not give any field the real focus.
    ui_test::mostrarActiva(&ventana);

    // The casts give the braced list a single element type; the three are driven only through
    // QComboBox.
    for (QComboBox* campo : {static_cast<QComboBox*>(sexo), static_cast<QComboBox*>(animal), plano}) {
        for (const bool conFoco : {true, false}) {
            const QString caso =
                campo->itemText(0) + (conFoco ? QStringLiteral(" con foco") : QStringLiteral(" sin foco"));
            if (conFoco)
                campo->setFocus(Qt::MouseFocusReason);
            else
                otro->setFocus();
            // Opens each list from the same state, with the first entry as the current one.
            campo->setCurrentIndex(0);
            campo->showPopup();
            testing_support::procesarEventos();
            QAbstractItemView* lista = campo->view();
            ASSERT_TRUE(lista->isVisible()) << qPrintable(caso);
            // A maximum of 0 means the list has nothing to scroll, so its contents fit the
            // viewport.
            EXPECT_EQ(lista->verticalScrollBar()->maximum(), 0) << qPrintable(caso);
            const QRect visible = lista->viewport()->rect();
            for (int fila = 0; fila < campo->count(); ++fila) {
                // visualRect answers in viewport coordinates, so it compares directly with the
                // viewport's own rect.
                const QRect r = lista->visualRect(lista->model()->index(fila, 0));
                // Both bottoms are inclusive: in a viewport 100 high the last row may end at 99.
                // This also catches a row cut at an edge, which the scroll bar alone might not
                // tell.
                EXPECT_TRUE(r.top() >= visible.top() && r.bottom() <= visible.bottom())
                    << qPrintable(caso) << " " << qPrintable(campo->itemText(fila)) << " en " << r.top() << ".."
                    << r.bottom() << " de 0.." << visible.bottom();
            }
            // Closed, with its events handled, before the next round moves the focus; an open
            // popup would keep the keyboard to itself.
            campo->hidePopup();
            testing_support::procesarEventos();
        }
    }
}

}  // namespace
