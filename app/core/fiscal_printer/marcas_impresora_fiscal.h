#pragma once
// The fiscal printers and fiscal cash registers a business can declare: model code and label, in the
// order the profile lists them.
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct MarcaImpresoraFiscal {
    QString codigo;
    QString etiqueta;
};

// Sixteen entries, in this order (a map would sort them).
const QList<MarcaImpresoraFiscal>& marcasImpresoraFiscal();

// The label of a model code; none for a code outside the table.
std::optional<QString> etiquetaImpresoraFiscal(const QString& codigo);
