#pragma once
// The icon button of a page's bar or of a section's title band: its name, the text as tooltip and as the name a
// screen reader says, the Material icon in the theme's colour `color` as in force on `tema` (`lado` pixels, or the
// style's size for an action of a title band), flat until hovered, and the pointing hand.
//
//   auto* exportar = botonDeBarra(QStringLiteral("download"), QStringLiteral("Guardar como planilla"), "exportar",
//                                 AppTheme::Color::titulo, this);
//   barra->agregarAccion(exportar);
#include "core/theme/app_theme.h"

#include <QString>

#include <optional>

class QToolButton;
class QWidget;

inline constexpr int kIconoDeBarra = 24;

QToolButton* botonDeBarra(const QString& icono, const QString& texto, const char* nombre, AppTheme::Color color,
                          QWidget* tema, QWidget* parent = nullptr, std::optional<int> lado = kIconoDeBarra);
