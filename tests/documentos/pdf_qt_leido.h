#pragma once
// A PDF's text as Qt's own reader (QtPdf) gives it, page by page: a second reader beside poppler, so that
// what a document holds is not one reader's reading.
#include <QByteArray>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace documentos_test {

inline QStringList textosConQtPdf(const QByteArray& bytes) {
    QStringList r;
    QTemporaryFile archivo;
    if (!archivo.open()) {
        ADD_FAILURE() << "no temporary file";
        return r;
    }
    archivo.write(bytes);
    archivo.close();
    QPdfDocument doc;
    if (doc.load(archivo.fileName()) != QPdfDocument::Error::None) {
        ADD_FAILURE() << "QtPdf cannot read the document";
        return r;
    }
    for (int i = 0; i < doc.pageCount(); ++i) r << doc.getAllText(i).text();
    return r;
}

}  // namespace documentos_test
