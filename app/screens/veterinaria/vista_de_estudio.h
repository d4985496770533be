#pragma once
// One attachment opened on a page of its own, titled with its description (its file name when it has none): a
// PDF document as its pages, with "Imprimir" and "Compartir" under the attachment's file name; anything else as
// an image that can be dragged and zoomed up to six times its fitted size. Bytes that are no image this machine
// can read (a HEIC photo) say so and offer to save a copy. Where the platform reads no PDF (Windows:
// PdfPrinting::readsPdf), a PDF document is opened in the system's PDF viewer instead, the page says so and offers
// only "Compartir".
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/adjunto_model.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>

#include <optional>

class BarraDePagina;
class EstadoVacio;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The image fitted into the widget (never enlarged past its own size), centred; the wheel zooms about the
// pointer from 1 to 6 times that, a drag moves it, a double click goes back to the fitted size.
class VisorDeImagen : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kZoomMaximo = 6.0;

    explicit VisorDeImagen(QImage imagen, QWidget* parent = nullptr);

    const QImage& imagen() const { return m_imagen; }
    qreal zoom() const { return m_zoom; }
    // Zooms to `zoom` (kept within 1..6) with the point `punto` of the widget staying where it is.
    void zoomEn(qreal zoom, QPointF punto);
    // Where the image is drawn, in the widget's pixels.
    QRectF rectanguloDeImagen() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    qreal escalaAjustada() const;
    void limitarDesplazamiento();

    QImage m_imagen;
    qreal m_zoom = 1.0;
    QPointF m_desplazamiento;  // of the image's centre from the widget's centre
    std::optional<QPointF> m_arrastre;
};

class VistaDeEstudio : public Screen {
    Q_OBJECT
public:
    VistaDeEstudio(AdjuntoModel adjunto, QByteArray bytes, QWidget* parent = nullptr);

    const AdjuntoModel& adjunto() const { return m_adjunto; }
    BarraDePagina* barra() const { return m_barra; }
    // Only for a PDF document; no "Imprimir" where it opens in the system's viewer.
    QToolButton* accionImprimir() const { return m_imprimir; }
    QToolButton* accionCompartir() const { return m_compartir; }
    // Only for an image that could be read.
    VisorDeImagen* visor() const { return m_visor; }
    // The pages of a PDF document, once drawn.
    const QList<QImage>& paginas() const { return m_paginas; }
    // What is shown in place of the document or the image when it cannot be.
    EstadoVacio* aviso() const { return m_aviso; }

    void imprimir();
    void compartir();
    void guardarCopia();

private:
    void agregarAcciones(bool imprimible);
    QWidget* construirPdf();
    QWidget* construirPdfEnElVisor();
    QWidget* construirImagen();
    void mostrarPaginas(const QList<QImage>& paginas);
    void mostrarAviso(EstadoVacio* aviso);

    WidgetRef m_ref{this};
    AdjuntoModel m_adjunto;
    QByteArray m_bytes;
    BarraDePagina* m_barra;
    QToolButton* m_imprimir = nullptr;
    QToolButton* m_compartir = nullptr;
    VisorDeImagen* m_visor = nullptr;
    QStackedWidget* m_cuerpo;
    QVBoxLayout* m_columnaDePaginas = nullptr;
    QList<QImage> m_paginas;
    EstadoVacio* m_aviso = nullptr;
};
