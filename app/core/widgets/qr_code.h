#pragma once
// QR codes: the matrix of a text (libqrcodegencpp) and its painting, for the views that show one to be scanned
// and for documents that print one.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

// The modules of one QR code, row by row; lado x lado, true for a dark module.
struct MatrizQr {
    int lado = 0;
    std::vector<bool> modulos;

    bool oscuro(int x, int y) const { return modulos[std::size_t(y) * std::size_t(lado) + std::size_t(x)]; }
    bool vacia() const { return lado == 0; }
};

// The text as UTF-8, error correction L (not raised), the smallest version that holds it. Empty when it does
// not fit in any version.
MatrizQr matrizQr(const QString& texto);

// Square modules in `color` inside `area` (the quiet margin is the caller's); the light modules are left
// unpainted. Module edges fall on whole pixels so that neighbours never leave a seam.
void pintarQr(QPainter& p, const QRectF& area, const MatrizQr& matriz, const QColor& color);

// A QR code of a text on a transparent ground: `lado` square, the modules inside a quiet margin of `margen`.
class QrWidget : public QWidget {
    Q_OBJECT
public:
    explicit QrWidget(int lado = 220, int margen = 10, QWidget* parent = nullptr);

    void setTexto(const QString& texto);
    const QString& texto() const { return m_texto; }
    const MatrizQr& matriz() const { return m_matriz; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_margen;
    QString m_texto;
    MatrizQr m_matriz;
};
