#pragma once
// The system's print dialog. Screens reach it through this interface, so that tests never wait on a real one; what
// is printed is painted onto the printer it gives (documentos::imprimir).
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class QPrinter;

class DialogoDeImpresion {
public:
    virtual ~DialogoDeImpresion() = default;

    // The dialog for the document `nombre` (the name of the print job) of `paginas` pages; the printer the user
    // chose, with its paper, copies and page range, or none when cancelled.
    virtual QCoro::Task<std::shared_ptr<QPrinter>> elegirImpresora(QString nombre, int paginas) = 0;
};

// QPrintDialog, window-modal over the application's window. It is opened on a turn of the event loop of its own
// and its answer comes back on a later one, so nothing of the caller is on the stack while it is up, not even where
// the system's dialog runs a modal loop of its own inside open() (Windows), and no event loop of ours is nested.
class QtDialogoDeImpresion : public DialogoDeImpresion {
public:
    QCoro::Task<std::shared_ptr<QPrinter>> elegirImpresora(QString nombre, int paginas) override;
};
