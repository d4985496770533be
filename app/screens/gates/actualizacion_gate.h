#pragma once
// Wraps every page (the contract gate around the navigator). It asks the backend which build is current
// at start, every 6 hours and on resume (not again within the hour unless the update is mandatory): an
// optional update shows a dismissible banner along the bottom of the window; a mandatory one covers the
// whole window with a screen that offers the download.
#include "core/navigation/widget_con_tareas.h"
#include "core/platform/timers.h"
#include "core/state/widget_ref.h"
#include "models/info_version.h"
#include "screens/gates/cubierta_oscura.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class Clock;
class QLabel;
class QPushButton;
class PrimaryButton;

// Text of at most two lines at the widget's width, the second cut with an ellipsis.
class NotasCortadas : public QWidget {
    Q_OBJECT
public:
    explicit NotasCortadas(QWidget* parent = nullptr);
    void setTexto(const QString& texto);
    const QString& texto() const { return m_texto; }
    // The lines as drawn at `ancho`.
    QStringList lineas(int ancho) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_texto;
};

// The dark strip of an optional update: "Hay una versión nueva: ", the notes, "Más tarde" and "Actualizar".
class AvisoDeActualizacion : public QWidget {
    Q_OBJECT
public:
    explicit AvisoDeActualizacion(QWidget* parent = nullptr);
    void mostrar(const InfoVersion& info);

    QPushButton* botonMasTarde() const { return m_masTarde; }
    QPushButton* botonActualizar() const { return m_actualizar; }
    QLabel* titulo() const { return m_titulo; }
    NotasCortadas* notas() const { return m_notas; }

private:
    QLabel* m_titulo;
    NotasCortadas* m_notas;
    QPushButton* m_masTarde;
    QPushButton* m_actualizar;
};

class ActualizacionGate : public WidgetConTareas {
    Q_OBJECT
public:
    ActualizacionGate(QWidget* contenido, int numeroDeBuild, QWidget* parent = nullptr);
    ~ActualizacionGate() override;

    QWidget* contenido() const { return m_contenido; }
    int numeroDeBuild() const { return m_numeroDeBuild; }

    EstadoActualizacion estado() const;
    // The banner rule: an optional update whose build was not put off with "Más tarde".
    bool mostrarAviso() const;
    bool consultando() const { return m_consultando; }
    const std::optional<InfoVersion>& ultimaVersion() const { return m_info; }

    // A version check; dropped while one runs.
    void consultar();
    // What a check returned: a record replaces the last one; none changes nothing.
    void recibirVersion(std::optional<InfoVersion> info);

    // nullptr until the gate is in a window.
    AvisoDeActualizacion* aviso() const { return m_aviso; }
    CubiertaOscura* obligatoria() const { return m_obligatoria; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void alReanudar();
    void masTarde();
    void abrirDescarga();
    void render();
    void asegurarCubiertas();
    void construirObligatoria();

    WidgetRef m_ref{this};
    QWidget* m_contenido;
    QWidget* m_lugarDelAviso;  // keeps the banner's height free below the content
    int m_numeroDeBuild;
    const Clock& m_reloj;
    TimerHandle m_periodico;
    std::optional<QDateTime> m_ultimaConsulta;
    bool m_consultando = false;
    std::optional<InfoVersion> m_info;
    std::optional<qint64> m_buildPospuesta;

    QPointer<QWidget> m_cubiertaDelAviso;
    QPointer<AvisoDeActualizacion> m_aviso;
    QPointer<CubiertaOscura> m_obligatoria;
    QLabel* m_textoObligatoria = nullptr;
    QLabel* m_notasObligatoria = nullptr;
};
