#pragma once
// A shortcut tile of the home page: a white card with the section's icon on a tinted square and its label
// on one line; tapping it runs the action.
#include <QAbstractButton>
#include <QRgb>

#include <functional>

class AccesoSeccion : public QAbstractButton {
    Q_OBJECT
public:
    AccesoSeccion(const QString& icono, const QString& etiqueta, QRgb color, std::function<void()> accion,
                  QWidget* parent = nullptr);

    QString etiqueta() const { return text(); }
    QString icono() const { return m_icono; }
    QRgb color() const { return m_color; }

    static constexpr int kAlto = 62;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icono;
    QRgb m_color;
    std::function<void()> m_accion;
};
