#pragma once
// The low-stock report: a summary of chips and one row per article at or below its minimum, coloured by
// whether any stock is left; a row opens the article. The bar saves the report as a CSV sheet.
#include "core/theme/app_theme.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/faltante_model.h"
#include "screens/notificaciones/marco_de_avisos.h"

#include <QColor>
#include <QLabel>
#include <QList>

class AsyncPane;
class QToolButton;
class QVBoxLayout;

// A rounded pill tinted with its colour, the text bold in the colour.
class ChipDeResumen : public QLabel {
    Q_OBJECT
public:
    ChipDeResumen(const QString& texto, AppTheme::Color color, QWidget* parent = nullptr);
    QColor color() const { return AppTheme::color(this, m_color); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppTheme::Color m_color;
};

// One article of the report: its stock in a tinted disc, description, what is known of it, and how many to
// restock.
class FilaDeFaltante : public avisos::Tocable {
    Q_OBJECT
public:
    FilaDeFaltante(const FaltanteModel& faltante, QWidget* parent = nullptr);

    const FaltanteModel& faltante() const { return m_faltante; }
    // The warning colour while some stock is left, else the error colour.
    static AppTheme::Color colorDe(const FaltanteModel& f);
    // Brand, minimum and what is left, joined with " · ".
    static QString subtituloDe(const FaltanteModel& f);
    QColor color() const { return AppTheme::color(this, colorDe(m_faltante)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FaltanteModel m_faltante;
};

class StockFaltanteScreen : public Screen {
    Q_OBJECT
public:
    explicit StockFaltanteScreen(QWidget* parent = nullptr);

    // Saves the report as a CSV file that the user chooses; "Guardado en " and the path, or the failure.
    void exportar(const FaltantesModel& informe);

    QToolButton* botonExportar() const { return m_exportar; }
    AsyncPane* panel() const { return m_panel; }
    AreaRefrescable* area() const { return m_marco.area; }
    QList<FilaDeFaltante*> filas() const;
    QList<ChipDeResumen*> chips() const;

private:
    void mostrar(const FaltantesModel& informe);
    void actualizarExportar(const AsyncValue<FaltantesModel>& informe);

    WidgetRef m_ref{this};
    AsyncPane* m_panel;
    QVBoxLayout* m_columna;
    QWidget* m_contenido = nullptr;
    QToolButton* m_exportar;
    avisos::Marco m_marco;
};
