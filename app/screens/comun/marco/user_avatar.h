#pragma once
// A round avatar: the picture at an address over mint once it has arrived, otherwise the initials of the
// name in white on the primary colour (also while the picture is on its way and when it cannot be had).
// Pictures come from imagenesDeRedProvider: one fetch per address for the window's life.
#include "core/state/state.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class ImagenesDeRed;

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(const QString& nombre, const std::optional<QString>& direccion, int radio, QWidget* parent = nullptr);

    // Blanks around removed, split at runs of white space: none gives "?", one part its first character,
    // more the first characters of the first and the last part; upper case.
    static QString iniciales(const QString& nombre);

    QString nombre() const { return m_nombre; }
    void setNombre(const QString& nombre);
    std::optional<QString> direccion() const { return m_direccion; }
    void setDireccion(const std::optional<QString>& direccion);
    int radio() const { return m_radio; }
    void setRadio(int radio);

    // True while the picture is what is drawn (false: the initials).
    bool muestraImagen() const;

    QSize sizeHint() const override { return {2 * m_radio, 2 * m_radio}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen() const;
    void pedirImagen();

    WidgetRef m_ref{this};
    QPointer<ImagenesDeRed> m_imagenes;
    QString m_nombre;
    std::optional<QString> m_direccion;
    int m_radio;
    QPixmap m_escalada;  // the picture at the current size, made on first paint
    qint64 m_claveEscalada = -1;
};
