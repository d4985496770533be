#pragma once
// A PDF read back as an outside reader reads it, with poppler: its pages' sizes, texts (ligature glyphs stay
// as the code points the file maps them to, nothing is normalised), words with their boxes, and the pages
// rendered to images.
#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace documentos_test {

struct Palabra {
    QString texto;
    QRectF caja;  // in points, from the page's top left corner
};

struct PdfLeido {
    int paginas = 0;
    QList<QSizeF> tamanos;           // in points
    QList<QString> textos;           // per page, line by line as laid out, each run of spaces as one
    QList<QList<Palabra>> palabras;  // per page
    QByteArray bytes;

    // Every page's text, its lines ended by "\n".
    QString todo() const { return textos.join(QLatin1Char('\n')); }
    // The same with every run of white space as one space (a text that wraps reads as on one line).
    QString plano() const { return todo().simplified(); }

    // Page `i` (from 0) at `puntosPorPulgada`, on white.
    QImage imagen(int i, double puntosPorPulgada = 288) const {
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
        if (!doc) return {};
        const std::unique_ptr<Poppler::Page> pagina = doc->page(i);
        return pagina ? pagina->renderToImage(puntosPorPulgada, puntosPorPulgada) : QImage();
    }
};

inline PdfLeido leerPdf(const QByteArray& bytes) {
    PdfLeido r;
    r.bytes = bytes;
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
    if (!doc || doc->isLocked()) {
        ADD_FAILURE() << "not a PDF document";
        return r;
    }
    r.paginas = doc->numPages();
    for (int i = 0; i < r.paginas; ++i) {
        const std::unique_ptr<Poppler::Page> pagina = doc->page(i);
        r.tamanos << pagina->pageSizeF();
        QStringList lineas;
        for (const QString& l : pagina->text(QRectF(), Poppler::Page::PhysicalLayout).split(QLatin1Char('\n'))) {
            const QString s = l.simplified();
            if (!s.isEmpty()) lineas << s;
        }
        r.textos << lineas.join(QLatin1Char('\n'));
        QList<Palabra> palabras;
        for (const std::unique_ptr<Poppler::TextBox>& caja : pagina->textList())
            palabras << Palabra{caja->text(), caja->boundingBox()};
        r.palabras << palabras;
    }
    return r;
}

}  // namespace documentos_test
