#pragma once
// The plain top bar of the pages that do not carry the section frame (notifications, low-stock report and
// the like): white, a 1-pixel bottom border, a back arrow while the page can go back, the title in dark
// text and the page's actions at the right.
//
//   auto* barra = new BarraDePagina(this, QStringLiteral("Stock faltante"));
//   barra->agregarAccion(botonExportar);
//   columna->addWidget(barra);
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

class BarraDePagina : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAlto = 56;

    // `pagina` is the page the back arrow takes off its navigator; the bar is made its child.
    BarraDePagina(QWidget* pagina, const QString& titulo);

    // A control at the right end (ownership taken).
    void agregarAccion(QWidget* accion);

    QString titulo() const;
    void setTitulo(const QString& titulo);
    QToolButton* botonVolver() const { return m_volver; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void volver();

    QWidget* m_pagina;
    QToolButton* m_volver;
    QLabel* m_titulo;
    QHBoxLayout* m_acciones;
};
