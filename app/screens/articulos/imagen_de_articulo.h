#pragma once
// The picture of an article at its "imagen_url", fetched through the window's network pictures (no session
// token, http and https only, a size cap). Until it arrives the box shows its placeholder; when it cannot be
// had, nothing: the box hides, and the gap under it with it.
#include "core/state/state.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class ImagenesDeRed;

class ImagenDeArticulo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAlto = 200;
    static constexpr int kRadio = 8;

    // `separacion`: the gap kept under the picture, part of the box so that it goes when the box hides.
    explicit ImagenDeArticulo(QString direccion, int separacion = 0, QWidget* parent = nullptr);

    const QString& direccion() const { return m_direccion; }
    // Whether the picture arrived and is painted in place of the placeholder.
    bool muestraImagen() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen() const;
    void seguirLaDescarga();

    WidgetRef m_ref{this};
    QString m_direccion;
    QPointer<ImagenesDeRed> m_imagenes;
};
