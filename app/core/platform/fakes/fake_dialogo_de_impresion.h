#pragma once
// Test double of DialogoDeImpresion: records every dialog asked for and answers with a printer that writes a PDF
// file of its own (read it back with impreso()), or none when the test cancels.
#include "core/platform/dialogo_de_impresion.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

class FakeDialogoDeImpresion : public DialogoDeImpresion {
public:
    struct Pedido {
        QString nombre;
        int paginas = 0;
    };

    QCoro::Task<std::shared_ptr<QPrinter>> elegirImpresora(QString nombre, int paginas) override {
        pedidos << Pedido{nombre, paginas};
        if (cancelar) co_return std::shared_ptr<QPrinter>();
        auto impresora = std::make_shared<QPrinter>(QPrinter::HighResolution);
        impresora->setDocName(nombre);
        impresora->setOutputFileName(m_carpeta.filePath(QStringLiteral("impreso-%1.pdf").arg(archivos.size() + 1)));
        if (!rango.isEmpty()) impresora->setPageRanges(rango);
        archivos << impresora->outputFileName();
        co_return impresora;
    }

    // What the printer of the i-th accepted dialog received (from 0).
    QByteArray impreso(int i = 0) const {
        QFile f(archivos.value(i));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QList<Pedido> pedidos;
    QStringList archivos;   // one PDF file per accepted dialog
    bool cancelar = false;
    QPageRanges rango;      // the pages chosen in the dialog (none: all)

private:
    QTemporaryDir m_carpeta;
};
