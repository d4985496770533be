#pragma once
// Opens addresses in the system's handler (browser, WhatsApp links, mail).
#include <QCoro/QCoroTask>
#include <QUrl>

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // True when the system took the address; false when it refused it (or it is not a web, mail, phone
    // or WhatsApp address). A missing plug-in fails with PlatformException.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

// Over the URL launcher plug-in.
class PlatformUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
};
