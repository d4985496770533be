// assetgen <folder>: writes images/logo.png (the maker's mark), images/icono_app.png (the application
// icon) and audio/beep.wav (the cart's short beep) under <folder>. Same output on every run.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSize = 512;

QPainterPath rhombus(QPointF centre, qreal half) {
    QPainterPath p;
    p.moveTo(centre.x(), centre.y() - half);
    p.lineTo(centre.x() + half, centre.y());
    p.lineTo(centre.x(), centre.y() + half);
    p.lineTo(centre.x() - half, centre.y());
    p.closeSubpath();
    return p;
}

// The maker's mark, drawn for dark backgrounds: a mint rhombus with a cut-out rhombus and an orange
// accent rhombus overlapping its lower right edge.
QImage logo() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPainterPath outer = rhombus({220, 230}, 190);
    const QPainterPath inner = rhombus({220, 230}, 92);
    p.setBrush(QColor(0xFFC7E5E1));
    p.drawPath(outer.subtracted(inner));
    p.setBrush(QColor(0xFFFFFFFF));
    p.drawPath(rhombus({220, 230}, 46));
    // The accent sits over the frame with a transparent gap around it.
    const QPainterPath accent = rhombus({356, 366}, 100);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 24, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(accent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFF26B3A));
    p.drawPath(accent);
    return image;
}

// The application icon: a teal rounded square with a white paw whose main pad carries a teal cross.
QImage icon() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor teal(0xFF1F7A72);
    p.setBrush(teal);
    p.drawRoundedRect(QRectF(16, 16, kSize - 32, kSize - 32), 112, 112);

    p.setBrush(Qt::white);
    // Main pad: a rounded heart-like shape built from a wide ellipse and two lobes.
    auto ellipse = [](QPointF c, qreal rx, qreal ry) {
        QPainterPath e;
        e.addEllipse(c, rx, ry);
        return e;
    };
    const QPainterPath pad =
        ellipse({256, 336}, 118, 92).united(ellipse({198, 304}, 70, 62)).united(ellipse({314, 304}, 70, 62));
    p.drawPath(pad);
    // Four toes in an arc.
    const struct {
        qreal x, y, rx, ry, angle;
    } toes[] = {{128, 214, 40, 54, -25}, {204, 150, 42, 58, -8}, {308, 150, 42, 58, 8}, {384, 214, 40, 54, 25}};
    for (const auto& t : toes) {
        p.save();
        p.translate(t.x, t.y);
        p.rotate(t.angle);
        p.drawEllipse(QPointF(0, 0), t.rx, t.ry);
        p.restore();
    }
    // The cross on the pad.
    p.setBrush(teal);
    p.drawRoundedRect(QRectF(256 - 16, 324 - 52, 32, 104), 7, 7);
    p.drawRoundedRect(QRectF(256 - 52, 324 - 16, 104, 32), 7, 7);
    return image;
}

// 150 ms of 880 Hz, mono 16-bit PCM at 44.1 kHz, with 5 ms ramps so that it does not click.
QByteArray beep() {
    constexpr int rate = 44100;
    constexpr int samples = rate * 150 / 1000;
    constexpr int ramp = rate * 5 / 1000;
    constexpr double pi = 3.14159265358979323846;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        double gain = 0.6;
        if (i < ramp) gain *= double(i) / ramp;
        if (i > samples - ramp) gain *= double(samples - i) / ramp;
        const auto value = static_cast<qint16>(std::lround(gain * 32767.0 * std::sin(2.0 * pi * 880.0 * i / rate)));
        qToLittleEndian(value, pcm.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    return wav;
}

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

quint32 crc32(const QByteArray& bytes) {
    static const auto tabla = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes) c = tabla[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray be32(quint32 v) {
    QByteArray b(4, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

// The image as an 8-bit RGBA PNG whose rows carry no filter. Decoded, it is the same image that Qt's writer
// gives, but the application reads it in about half the time: undoing the writer's adaptive filters costs
// more than the larger deflate stream saves, and these images are decoded at every start (the sign-in brand).
QByteArray png(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray filas;
    filas.reserve((rgba.width() * 4 + 1) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        filas.append('\0');  // filter type None
        filas.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    auto trozo = [](const char* tipo, const QByteArray& datos) {
        const QByteArray cuerpo = QByteArray(tipo, 4) + datos;
        return be32(quint32(datos.size())) + cuerpo + be32(crc32(cuerpo));
    };
    QByteArray ihdr = be32(quint32(rgba.width())) + be32(quint32(rgba.height()));
    ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));  // 8-bit RGBA
    QByteArray phys = be32(quint32(rgba.dotsPerMeterX())) + be32(quint32(rgba.dotsPerMeterY()));
    phys.append(char(1));  // per metre
    // qCompress gives a zlib stream after a 4-byte length of its own.
    const QByteArray idat = qCompress(filas, 1).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + trozo("IHDR", ihdr) + trozo("pHYs", phys) + trozo("IDAT", idat) +
           trozo("IEND", {});
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok = write(out.filePath(QStringLiteral("images/logo.png")), png(logo())) &&
                    write(out.filePath(QStringLiteral("images/icono_app.png")), png(icon())) &&
                    write(out.filePath(QStringLiteral("audio/beep.wav")), beep());
    if (!ok) std::fprintf(stderr, "assetgen: cannot write under %s\n", argv[1]);
    return ok ? 0 : 1;
}
