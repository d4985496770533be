#pragma once
// "Comisiones": per employee, the sales of the chosen month and the commission they earned. The month is
// kept for the life of the application; the chevrons move it one month either way, without a limit.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/comisiones_reporte_model.h"

#include <QList>
#include <QString>

class AsyncPane;
class ListaDeFilas;
class QLabel;
class SelectorDeMes;

// One row of the report: name, the commission's base, and the commission at the right.
class ComisionTile : public QWidget {
    Q_OBJECT
public:
    explicit ComisionTile(const ComisionEmpleadoModel& fila, QWidget* parent = nullptr);

    static QString textoDeSubtitulo(const ComisionEmpleadoModel& fila);

    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QLabel* comision() const { return m_comision; }

private:
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QLabel* m_comision;
};

class ComisionesScreen : public Screen {
    Q_OBJECT
public:
    explicit ComisionesScreen(QWidget* parent = nullptr);

    SelectorDeMes* selector() const { return m_selector; }
    AsyncPane* panel() const { return m_pane; }
    QList<ComisionTile*> filas() const { return m_filas; }

private:
    void render(const ComisionesReporteModel& reporte);

    SelectorDeMes* m_selector;
    ListaDeFilas* m_lista;
    AsyncPane* m_pane;
    QList<ComisionTile*> m_filas;
    WidgetRef m_ref{this};
};
