#pragma once
// A text of a page: a label in one of the theme's fonts and looks, named so tests find it. Plain text, so what
// the backend sends shows as written and is never read as markup.
//
//   col->addWidget(etiquetaDeTema(QStringLiteral("Datos del negocio"), AppFonts::estilo(Texto::cuerpo),
//                                 R::textoSecundario, this));
#include "core/theme/app_theme.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

QLabel* etiquetaDeTema(const QString& texto, const QFont& fuente, AppTheme::Rol rol, QWidget* padre,
                       const char* nombre = nullptr);
// The same looks given to a label of another kind, made by the caller; gives it back.
QLabel* conEstiloDeTema(QLabel* etiqueta, const QFont& fuente, AppTheme::Rol rol, const char* nombre = nullptr);
