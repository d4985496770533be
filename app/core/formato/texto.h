#pragma once
// What a form reads from a text field.
#include <QString>

#include <optional>

// The text without surrounding blanks; none when nothing is left.
std::optional<QString> textoONull(const QString& texto);
