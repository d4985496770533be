#pragma once
// Test double of UrlLauncher: records every address and answers `result`.
#include "core/platform/url_launcher.h"

#include <QList>

class FakeUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override {
        launched << url;
        co_return result;
    }

    QList<QUrl> launched;
    bool result = true;
};
