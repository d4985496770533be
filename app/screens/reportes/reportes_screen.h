#pragma once
// The sales of one calendar month grouped by category, brand, zone or seller, as the backend computes
// them: the grouping and the month are chosen here and kept in their providers for the next opening.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/reporte_fila_model.h"

#include <QDate>
#include <QList>

class AppScaffold;
class AsyncPane;
class ListaDeFilas;
class SelectorDeMes;
class QLabel;
class QPushButton;

// One group of the report: its name, the number of sales and the profit, and the amount sold.
class ReporteTile : public QWidget {
    Q_OBJECT
public:
    explicit ReporteTile(const ReporteFilaModel& fila, QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QLabel* total() const { return m_total; }

    static QString textoDeSubtitulo(const ReporteFilaModel& fila);

private:
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QLabel* m_total;
};

class ReportesScreen : public Screen {
    Q_OBJECT
public:
    explicit ReportesScreen(QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }
    AsyncPane* panel() const { return m_pane; }
    QList<QPushButton*> tipos() const { return m_tipos; }
    SelectorDeMes* selectorDeMes() const { return m_selectorDeMes; }
    ListaDeFilas* lista() const { return m_lista; }
    QList<ReporteTile*> filas() const { return m_filas; }

    static QString etiquetaDeTipo(TipoReporte tipo);
    // "marzo 2025".
    static QString textoDeMes(QDate primerDia);

private:
    QWidget* construirSegmentos(QWidget* padre);
    void marcar(TipoReporte elegido);
    void render(const QList<ReporteFilaModel>& filas);

    WidgetRef m_ref{this};
    AppScaffold* m_marco;
    QList<QPushButton*> m_tipos;
    SelectorDeMes* m_selectorDeMes;
    AsyncPane* m_pane;
    ListaDeFilas* m_lista;
    QList<ReporteTile*> m_filas;
};
