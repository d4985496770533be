#include "core/platform/dialogo_de_impresion.h"

#include "core/platform/ventana_de_dialogos.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <utility>

namespace {

// The dialog's result once it closes (Rejected when it is destroyed first, with its window). open() is called from
// the event loop, and the waiting coroutine resumes from it too, never from inside the dialog's own call.
struct AlCerrarse {
    QDialog* dialogo;
    int resultado = QDialog::Rejected;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> esperando) {
        auto hecho = std::make_shared<bool>(false);
        auto terminar = [this, esperando, hecho](int r) {
            if (std::exchange(*hecho, true)) return;
            resultado = r;
            QTimer::singleShot(0, QCoreApplication::instance(), [esperando] { esperando.resume(); });
        };
        QObject::connect(dialogo, &QDialog::finished, dialogo, terminar);
        QObject::connect(dialogo, &QObject::destroyed, QCoreApplication::instance(), [terminar] { terminar(QDialog::Rejected); });
        QMetaObject::invokeMethod(dialogo, &QDialog::open, Qt::QueuedConnection);
    }
    int await_resume() const { return resultado; }
};

}  // namespace

QCoro::Task<std::shared_ptr<QPrinter>> QtDialogoDeImpresion::elegirImpresora(QString nombre, int paginas) {
    auto impresora = std::make_shared<QPrinter>(QPrinter::HighResolution);
    impresora->setDocName(nombre.isEmpty() ? QStringLiteral("Documento") : nombre);
    QPointer<QPrintDialog> dialogo = new QPrintDialog(impresora.get(), ventanaDeDialogos());
    dialogo->setObjectName(QStringLiteral("dialogoDeImpresion"));
    dialogo->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo->setMinMax(1, std::max(1, paginas));
    const int resultado = co_await AlCerrarse{dialogo};
    // On a turn after the dialog's last call: it can go now, before its printer does.
    delete dialogo.data();
    if (resultado != QDialog::Accepted) co_return std::shared_ptr<QPrinter>();
    co_return impresora;
}
