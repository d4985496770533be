#pragma once
// How well two colours read against each other, as the accessibility guidelines measure it.
#include <QColor>

#include <algorithm>
#include <cmath>

namespace testing_support {

// The contrast ratio of two opaque colours (WCAG 2): from 1 (the same) to 21 (black on white).
inline double contraste(const QColor& a, const QColor& b) {
    const auto luminancia = [](const QColor& c) {
        const auto canal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testing_support
