#pragma once
// One supplier: data, account, purchases.
#include "core/navigation/screen.h"
#include <QString>

class ProveedorDetailScreen : public Screen {
    Q_OBJECT
public:
    explicit ProveedorDetailScreen(QString proveedorId, QWidget* parent = nullptr);
};
