#pragma once
// A widget that paints its content at the content's natural size, shrunk uniformly when the widget is smaller
// (never grown), placed by its alignment: the brand rows and the one-line titles that must fit their width.
// A subclass gives the natural size and paints at it.
#include <QPainter>
#include <QSizeF>
#include <QWidget>

class AjusteAlAncho : public QWidget {
    Q_OBJECT
public:
    // Scale in force for the current size (1 when the content fits).
    qreal escala() const;

    QSize minimumSizeHint() const override;

protected:
    enum class Limite { ancho, anchoYAlto };  // what the content must fit

    AjusteAlAncho(Limite limite, QPainter::RenderHints trazos, QWidget* parent);

    virtual QSizeF tamanoNatural() const = 0;
    // Paints in a painter already moved and scaled: (0, 0) to `natural` is the content's box.
    virtual void pintarNatural(QPainter& p, const QSizeF& natural) = 0;

    void setAlineacionDelContenido(Qt::Alignment a);

    void paintEvent(QPaintEvent*) override;

private:
    Limite m_limite;
    QPainter::RenderHints m_trazos;
    Qt::Alignment m_alineacion = Qt::AlignCenter;
};
