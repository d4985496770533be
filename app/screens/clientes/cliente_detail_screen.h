#pragma once
// One customer: data, account, sales.
#include "core/navigation/screen.h"
#include <QString>

class ClienteDetailScreen : public Screen {
    Q_OBJECT
public:
    explicit ClienteDetailScreen(QString clienteId, QWidget* parent = nullptr);
};
