/*
 * Turns a Material icon name into text that the icon font can draw, then into a scalable QIcon or
 * a fixed QPixmap. Both public makers first ask textoIconoMaterial, which tries the name as a
 * ligature, then its code point, and remembers the answer by name. All drawing ends in dibujar,
 * which sizes the font to the rectangle it gets, so the icon engine renders anew for the size
 * asked instead of stretching an image. The name cache, the code point table and QPixmapCache are
 * shared between calls and expect the GUI thread.
 */
#include "core/widgets/material_icon.h"

#include "core/theme/app_fonts.h"
#include "engine/assets.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtDebug>

namespace {

// Name -> code point, from the codepoints file ("name e8cc" lines) beside the font in the assets.
const QHash<QString, char32_t>& tablaCodepoints() {
    // Parsed once, when a name first fails the ligature test. If the file doesn't open, the empty
    // table stays for the rest of the run.
    static const QHash<QString, char32_t> tabla = [] {
        QHash<QString, char32_t> t;
        // Reads "shopping_cart e8cc" as the name and the hexadecimal 0xe8cc; quotes around the
        // name and a colon after it are tolerated.
        static const QRegularExpression linea(QStringLiteral("^\\s*\"?([a-z0-9_]+)\"?\\s*:?\\s+([0-9a-fA-F]{4,6})\\b"),
                                              QRegularExpression::MultilineOption);
        QFile f(engine::assetPath(QStringLiteral("assets/fonts/MaterialIcons-Regular.codepoints")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return t;
        const QString texto = QString::fromUtf8(f.readAll());
        auto it = linea.globalMatch(texto);
        while (it.hasNext()) {
            const auto m = it.next();
            bool ok = false;
            const uint cp = m.captured(2).toUInt(&ok, 16);
            // The first line for a name wins over later duplicates.
            if (ok && !t.contains(m.captured(1))) t.insert(m.captured(1), char32_t(cp));
        }
        return t;
    }();
    return tabla;
}

// Number of glyphs that `texto` shapes into with `fuente`, and whether all of them exist in the font.
int glifos(const QString& texto, const QFont& fuente, bool* todosExisten) {
    // Only shaping tells whether the font has a ligature: a known name collapses into one glyph,
    // other text stays several.
    QTextLayout layout(texto, fuente);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int n = 0;
    *todosExisten = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 g : run.glyphIndexes()) {
            ++n;
            // Glyph index 0 is the font's "missing glyph" box.
            if (g == 0) *todosExisten = false;
        }
    }
    return n;
}

void dibujar(QPainter& p, const QRectF& r, const QString& texto, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color);
    // The shorter side sets the font size, so a 32 x 24 rectangle draws a 24 pixel glyph, centred.
    p.setFont(fuenteIconos(qMax(1, qRound(qMin(r.width(), r.height())))));
    p.drawText(r, Qt::AlignCenter, texto);
    p.restore();
}

QColor colorDeModo(QColor c, QIcon::Mode modo) {
    // Scales the colour's own alpha, so a colour at 0.5 goes to 0.19.
    if (modo == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
    return c;
}

class MotorIconoMaterial : public QIconEngine {
public:
    MotorIconoMaterial(QString texto, QColor color, int px) : m_texto(std::move(texto)), m_color(color), m_px(px) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State) override {
        dibujar(*p, r, m_texto, colorDeModo(m_color, modo));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode modo, QIcon::State estado) override {
        return scaledPixmap(size, modo, estado, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode modo, QIcon::State, qreal escala) override {
        const int lado = qMin(size.width(), size.height());
        QPixmap pm(QSize(qRound(size.width() * escala), qRound(size.height() * escala)));
        // Set before the painter opens, so that it works in logical units: size 32 x 24 at escala
        // 2 gives 64 x 48 pixels, with a 24 unit square drawn from x = 4.
        pm.setDevicePixelRatio(escala);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const QRectF r((size.width() - lado) / 2.0, (size.height() - lado) / 2.0, lado, lado);
        dibujar(p, r, m_texto, colorDeModo(m_color, modo));
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_px, m_px)}; }
    QIconEngine* clone() const override { return new MotorIconoMaterial(m_texto, m_color, m_px); }
    QString key() const override { return QStringLiteral("MotorIconoMaterial"); }

private:
    QString m_texto;
    QColor m_color;
    int m_px;
};

}  // namespace

QFont fuenteIconos(int px) {
    QFont f(AppFonts::materialIconsFamily());
    f.setPixelSize(qMax(1, px));
    // Without this Qt would borrow a missing glyph from another font, and the existence test in
    // glifos would pass for it.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString textoIconoMaterial(const QString& nombre, int px) {
    static QHash<QString, QString> cache;
    if (nombre.isEmpty()) return {};
    // A hit ignores `px`. Unknown names are cached too, as empty text, so each is warned about
    // once.
    if (auto it = cache.constFind(nombre); it != cache.constEnd()) return *it;
    QString texto;
    if (!AppFonts::materialIconsFamily().isEmpty()) {
        const QFont f = fuenteIconos(px);
        bool existen = false;
        if (glifos(nombre, f, &existen) == 1 && existen) {
            texto = nombre;
        } else if (auto cp = tablaCodepoints().constFind(nombre); cp != tablaCodepoints().constEnd()) {
            const char32_t c = *cp;
            const QString candidato = QString::fromUcs4(&c, 1);
            if (glifos(candidato, f, &existen) == 1 && existen) texto = candidato;
        }
    }
    if (texto.isEmpty()) qWarning().noquote() << "Icono Material desconocido:" << nombre;
    cache.insert(nombre, texto);
    return texto;
}

QIcon iconoMaterial(const QString& nombre, const QColor& color, int px) {
    const QString texto = textoIconoMaterial(nombre, px);
    if (texto.isEmpty()) return {};
    return QIcon(new MotorIconoMaterial(texto, color, px));
}

QPixmap pixmapMaterial(const QString& nombre, const QColor& color, int px, qreal dpr) {
    const QString texto = textoIconoMaterial(nombre, qMax(1, px));
    if (texto.isEmpty() || px <= 0) return {};
    // Holds everything that changes the image, such as "material:add:ff000000:24:2"; a new drawing
    // parameter must join the key.
    const QString clave = QStringLiteral("material:%1:%2:%3:%4").arg(nombre).arg(color.rgba(), 0, 16).arg(px).arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(clave, &pm)) return pm;
    pm = QPixmap(QSize(qRound(px * dpr), qRound(px * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is put in the cache.
        QPainter p(&pm);
        dibujar(p, QRectF(0, 0, px, px), texto, color);
    }
    QPixmapCache::insert(clave, pm);
    return pm;
}
