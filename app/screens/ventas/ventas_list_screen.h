#pragma once
// "Ventas": four panels about the business's sales, each over its own state holder (so each loads, fails
// and reloads by itself): the statistics of four periods, the best sellers of a chosen period, the recent
// sales with a status filter (pull to reload all four), and the totals of the last six months. Wider than
// 900 the panels share the page in two rows of two; at 900 or less they follow one another in one
// scrolling column. The filter and the period outlive the page (ventas_providers.h).
#include "core/navigation/screen.h"
#include "core/state/state.h"

#include <QString>

class QWidget;

class VentasListScreen : public Screen {
    Q_OBJECT
public:
    explicit VentasListScreen(QWidget* parent = nullptr);

    // "QuadrantLayout" or "StackedLayout": the body in use.
    QWidget* disenio() const { return m_disenio; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Builds the body for the window's width when that width changes side of 900.
    void ajustar();
    QWidget* cuadrantes();
    QWidget* columna();
    QWidget* operaciones();
    void abrirVenta(const QString& ventaId);
    void abrirCobrosPoint();
    void recargar();

    QWidget* m_cuerpo;
    QWidget* m_disenio = nullptr;
    bool m_ancho = false;
    QWidget* m_cajaOperaciones = nullptr;  // in the column: 60 % of the window's height
    WidgetRef m_ref{this};
};
