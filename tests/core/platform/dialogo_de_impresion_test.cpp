// The system's print dialog as the documents use it: it opens on a turn of the event loop of its own, over the
// window, for the document's name and pages, and its answer comes back on a later turn, never from inside the
// dialog's own call (on Windows the system's dialog runs a modal loop inside open()).
#include "core/platform/dialogo_de_impresion.h"
#include "support/async_test.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <functional>

using testing_support::esperar;
using testing_support::esperarHasta;

namespace {

QPrintDialog* dialogoMostrado() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->objectName() == QStringLiteral("dialogoDeImpresion") && d->isVisible())
            return d;
    return nullptr;
}

struct Eleccion {
    bool terminada = false;
    std::shared_ptr<QPrinter> impresora;
};

QCoro::Task<void> elegir(DialogoDeImpresion& dialogos, Eleccion& e) {
    e.impresora = co_await dialogos.elegirImpresora(QStringLiteral("Receta Luna 05-03-2025.pdf"), 3);
    e.terminada = true;
}

TEST(DialogoDeImpresionTest, SeAbreEnSuVueltaYResponde) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the system's print dialog of Windows is native and modal: a test cannot close it";
#endif
    const struct {
        const char* nombre;
        std::function<void(QPrintDialog*)> cerrar;
        bool impresora;
    } casos[] = {
        {"aceptado", [](QPrintDialog* d) { d->done(QDialog::Accepted); }, true},
        {"cancelado", [](QPrintDialog* d) { d->done(QDialog::Rejected); }, false},
        {"cerrado con su ventana", [](QPrintDialog* d) { delete d; }, false},
    };
    QtDialogoDeImpresion dialogos;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Eleccion e;
        QCoro::Task<void> tarea = elegir(dialogos, e);
        // Nothing opens inside the call.
        EXPECT_EQ(dialogoMostrado(), nullptr);
        ASSERT_TRUE(esperarHasta([] { return dialogoMostrado() != nullptr; }));
        QPointer<QPrintDialog> d = dialogoMostrado();
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->printer()->docName(), QStringLiteral("Receta Luna 05-03-2025.pdf"));
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_EQ(d->minPage(), 1);
        EXPECT_EQ(d->maxPage(), 3);
        EXPECT_FALSE(e.terminada);

        caso.cerrar(d);
        // The answer is not given inside the dialog's own call.
        EXPECT_FALSE(e.terminada);
        esperar(std::move(tarea));
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.impresora != nullptr, caso.impresora);
        if (e.impresora) EXPECT_EQ(e.impresora->docName(), QStringLiteral("Receta Luna 05-03-2025.pdf"));
        // The dialog goes, its printer stays with whoever prints.
        EXPECT_TRUE(esperarHasta([&] { return d.isNull(); }));
    }
}

}  // namespace
