#pragma once
// One line of text that shrinks uniformly to fit its width (never grows past its font size).
#include "core/widgets/ajuste_al_ancho.h"

#include <QColor>
#include <QFont>

class FittedLabel : public AjusteAlAncho {
    Q_OBJECT
public:
    FittedLabel(const QString& texto, const QFont& fuente, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_texto; }
    void setText(const QString& texto);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment a) { setAlineacionDelContenido(a); }

    QSize sizeHint() const override;

protected:
    QSizeF tamanoNatural() const override;
    void pintarNatural(QPainter& p, const QSizeF& natural) override;

private:
    QString m_texto;
    QColor m_color;
};
