#pragma once
// One row of the side menu: a 3 x 20 accent bar (only when selected), the icon and the label; the selected
// row has a tinted rounded background and no action, so tapping it does nothing.
#include "core/theme/app_theme.h"

#include <QAbstractButton>

#include <functional>

class SidebarTile : public QAbstractButton {
    Q_OBJECT
public:
    // `accion` none for the selected row.
    SidebarTile(const QString& icono, const QString& etiqueta, AppTheme::Color color, bool seleccionada,
                std::function<void()> accion, QWidget* parent = nullptr);

    QString etiqueta() const { return text(); }
    QString icono() const { return m_icono; }
    AppTheme::Color color() const { return m_color; }
    bool seleccionada() const { return m_seleccionada; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icono;
    AppTheme::Color m_color;
    bool m_seleccionada;
    std::function<void()> m_accion;
};
