/*
 * Forwards both calls to the application's clipboard, so a QGuiApplication must already exist.
 */
#include "core/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }
