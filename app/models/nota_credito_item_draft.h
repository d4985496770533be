#pragma once
// One line to return, built by the credit-note form: the sale line and the quantity going back (above zero).
// No price goes with it: the backend prices the credit note.
#include <QString>

struct NotaCreditoItemDraft {
    QString ventaItemId;
    qint64 cantidad = 0;

    bool operator==(const NotaCreditoItemDraft&) const = default;
};
