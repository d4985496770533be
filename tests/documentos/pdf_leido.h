#pragma once
// A PDF read back with QtPdf: its pages' sizes and texts.
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QSizeF>
#include <QString>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace documentos_test {

struct PdfLeido {
    int paginas = 0;
    QList<QSizeF> tamanos;   // in points
    QList<QString> textos;   // per page
    // Every page's text, its lines ended by "\n".
    QString todo() const { return textos.join(QLatin1Char('\n')); }
    // The same with every run of white space as one space (a text that wraps reads as on one line).
    QString plano() const { return todo().simplified(); }
};

inline PdfLeido leerPdf(const QByteArray& bytes) {
    PdfLeido r;
    QTemporaryFile archivo;
    if (!archivo.open()) {
        ADD_FAILURE() << "no temporary file";
        return r;
    }
    archivo.write(bytes);
    archivo.close();
    QPdfDocument doc;
    if (doc.load(archivo.fileName()) != QPdfDocument::Error::None) {
        ADD_FAILURE() << "not a PDF document";
        return r;
    }
    r.paginas = doc.pageCount();
    for (int i = 0; i < r.paginas; ++i) {
        r.tamanos << doc.pagePointSize(i);
        r.textos << doc.getAllText(i).text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    return r;
}

}  // namespace documentos_test
