#pragma once
// The snack bar of the window: one message at a time, floating at the bottom above everything else
// (pages, dialogs and the blocking gates). A new message replaces the one showing.
#include "core/platform/timers.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class SnackHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDuracionMs = 4000;

    // `root` is the widget it floats over (the window's root); it keeps itself at its bottom. `timers`
    // times the hiding.
    explicit SnackHost(QWidget* root, TimerSource& timers = SystemTimerSource::instance());

    // Shows `text` for `durationMs` (the default duration when negative).
    void mostrar(const QString& text, int durationMs = -1);
    // The same with an action button at the end; pressing it runs `onPressed` and hides the bar.
    void mostrar(const QString& text, const QString& actionLabel, std::function<void()> onPressed, int durationMs = -1);
    void ocultar();

    bool mostrando() const { return isVisible(); }
    QString texto() const;
    QPushButton* accion() const { return m_accion; }

    // Default duration of the messages; tests shorten it.
    void setDuracionPredeterminada(int ms) { m_duracion = ms; }
    int duracionPredeterminada() const { return m_duracion; }

    // Places the bar at the bottom of its root for the root's current size.
    void reubicar();

    // Serves `raiz` and every widget under it (the window's shell hands it the shell): of() finds it from them.
    void servirA(QWidget* raiz);
    // The snack host of the window that holds `w` (nullptr when there is none).
    static SnackHost* of(const QWidget* w);

signals:
    void mostrado(const QString& text);
    void ocultado();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_raiz;
    QLabel* m_texto;
    QPushButton* m_accion;
    std::function<void()> m_alAccion;
    TimerSource& m_timers;
    TimerHandle m_reloj;
    int m_duracion = kDuracionMs;
};

// Shows a snack bar in the window of `anyWidgetInWindow`. Without a window host the text is logged.
void mostrarSnack(const QWidget* anyWidgetInWindow, const QString& text, int durationMs = -1);
