#pragma once
// One row of a list: something at the start (an icon, or a widget of the row's own), a title with lines
// under it, and an optional text at the end. With an action the row can be tapped (pointer, Enter or Space)
// and lights up under the pointer; without one it lets presses through.
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class FilaDeLista : public QAbstractButton {
    Q_OBJECT
public:
    explicit FilaDeLista(QWidget* parent = nullptr);

    // The Material glyph at the start; its name and colour stay readable as the properties "icono" and "color".
    void setIcono(const QString& nombre, const QColor& color);
    // A widget of the row's own at the start (ownership taken).
    void setInicio(QWidget* inicio);
    void setTitulo(const QString& texto);
    // A line under the title (object name "linea"), in the order added.
    QLabel* agregarLinea(const QString& texto, AppTheme::Rol rol = AppTheme::Rol::textoSecundario,
                         Texto estilo = Texto::detalle);
    // A bold text at the end (object name "final").
    void setFinal(const QString& texto);
    // Something under the text at the end, right-aligned (ownership taken): a state under a total.
    void agregarBajoElFinal(QWidget* debajo);
    // A widget of the row's own at the end, after the texts (ownership taken): a chip.
    void agregarAlFinal(QWidget* final);
    void setAccion(std::function<void()> accion);
    // Narrower margins, for rows inside a panel.
    void setCompacta();

    QString titulo() const;
    QStringList lineas() const;
    bool tocable() const { return bool(m_accion); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QHBoxLayout* m_fila;
    QVBoxLayout* m_textos;
    QLabel* m_titulo;
    QWidget* m_inicio = nullptr;
    QLabel* m_final = nullptr;
    QVBoxLayout* m_finales = nullptr;
    QList<QLabel*> m_lineas;
    std::function<void()> m_accion;
};
