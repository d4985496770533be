#pragma once
// A shortcut tile of the home page: a white card with the section's icon on a tinted square and its label
// on one line; tapping it runs the action.
#include "core/theme/app_theme.h"

#include <QAbstractButton>

#include <functional>

class AccesoSeccion : public QAbstractButton {
    Q_OBJECT
public:
    AccesoSeccion(const QString& icono, const QString& etiqueta, AppTheme::Color color, std::function<void()> accion,
                  QWidget* parent = nullptr);

    QString etiqueta() const { return text(); }
    QString icono() const { return m_icono; }
    AppTheme::Color color() const { return m_color; }

    static constexpr int kAlto = 62;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icono;
    AppTheme::Color m_color;
    std::function<void()> m_accion;
};
