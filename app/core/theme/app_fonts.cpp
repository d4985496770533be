#include "core/theme/app_fonts.h"

#include "engine/assets.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace AppFonts {
namespace {

const QString kSystemMaterialIcons =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Adds a font file and tells its first family, empty when the file is missing or unreadable.
QString addFont(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return {};
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

struct Estado {
    bool ptSansIntentado = false;
    bool ptSansDeAssets = false;
    bool iconosIntentado = false;
    QString familiaIconos;
};

Estado& estado() {
    static Estado e;
    return e;
}

}  // namespace

void load() {
    Estado& e = estado();
    if (e.ptSansIntentado && e.ptSansDeAssets) return;
    e.ptSansIntentado = true;
    const QString regular = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Regular.ttf")));
    const QString bold = addFont(engine::assetPath(QStringLiteral("assets/fonts/PT_Sans-Web-Bold.ttf")));
    e.ptSansDeAssets = !regular.isEmpty() && !bold.isEmpty();
}

bool loadedFromAssets() { return estado().ptSansDeAssets; }

QFont font(qreal pixelSize, int weight) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString materialIconsFamily() {
    Estado& e = estado();
    if (!e.iconosIntentado || e.familiaIconos.isEmpty()) {
        e.iconosIntentado = true;
        e.familiaIconos = addFont(engine::assetPath(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf")));
        if (e.familiaIconos.isEmpty()) e.familiaIconos = addFont(kSystemMaterialIcons);
    }
    return e.familiaIconos;
}

}  // namespace AppFonts
