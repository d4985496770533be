#pragma once
// A PNG of one colour, for the tests that need an image file's bytes and not what it shows.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace testing_support {

inline QByteArray pngLiso(QSize tamano, QColor color, QImage::Format formato = QImage::Format_RGB32) {
    QImage img(tamano, formato);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

}  // namespace testing_support
