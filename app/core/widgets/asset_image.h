#pragma once
// Images of the asset folder, kept once decoded: each size shown, and the full-size image when asked for.
#include <QPixmap>
#include <QString>

// The asset image under `key` ("assets/images/logo.png"); null when it is missing or cannot be decoded.
QPixmap assetPixmap(const QString& key);

// The same image scaled smoothly to fit `lado` x `lado` logical pixels at the given device pixel ratio.
QPixmap assetPixmapCuadrado(const QString& key, int lado, qreal dpr = 1.0);

#include <QWidget>

// An asset image shown as a `lado` x `lado` square (aspect kept, centred); a faint outline when missing.
class AssetImage : public QWidget {
    Q_OBJECT
public:
    AssetImage(const QString& key, int lado, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    bool cargada() const { return !assetPixmapCuadrado(m_key, m_lado, devicePixelRatioF()).isNull(); }

    QSize sizeHint() const override { return {m_lado, m_lado}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_key;
    int m_lado;
};
