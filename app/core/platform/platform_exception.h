#pragma once
// The failure of a platform call: the plug-in's error code, message and details. A call that no plug-in
// answers fails with code "MissingPluginException".
#include <QString>
#include <QVariant>

#include <stdexcept>

class PlatformException : public std::runtime_error {
public:
    PlatformException(QString code, QString message, QVariant details = {});

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QVariant& details() const { return m_details; }
    bool isMissingPlugin() const;

private:
    QString m_code;
    QString m_message;
    QVariant m_details;
};
