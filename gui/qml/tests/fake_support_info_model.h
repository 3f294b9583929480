#pragma once
// What the support pages see of their model; what it offers the documents is the real model's
// (fakes_test).

#include <QObject>
#include <QString>
#include <QStringList>

namespace vul::gui::testing {

// The support model as the support pages see it; every property is writable by the tests, and the
// pages' requests land in `calls` ("setSelectedTraceLevel 2", "toggleTraceLevel").
class FakeSupportInfoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString avBasesDate MEMBER m_avBasesDate NOTIFY changed)
    Q_PROPERTY(QString osInfo MEMBER m_osInfo NOTIFY changed)
    Q_PROPERTY(QString kbLink MEMBER m_kbLink NOTIFY changed)
    Q_PROPERTY(QString supportLink MEMBER m_supportLink NOTIFY changed)
    Q_PROPERTY(QString tracingTraceFolder MEMBER m_tracingTraceFolder NOTIFY changed)
    Q_PROPERTY(bool settingsChanging MEMBER m_settingsChanging NOTIFY changed)
    Q_PROPERTY(TraceLevels productTraceLevel MEMBER m_productTraceLevel NOTIFY changed)
    Q_PROPERTY(bool productTracesTurnedOn MEMBER m_productTracesTurnedOn NOTIFY changed)
    Q_PROPERTY(bool appSettingsAreAccessible MEMBER m_appSettingsAreAccessible NOTIFY changed)
    Q_PROPERTY(PolicyType policyType MEMBER m_policyType NOTIFY changed)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY changed)

public:
    enum TraceLevels { TraceLevelNotDetailed = 1, TraceLevelDetailed = 2, TraceLevelMediumDetailed = 3 };
    Q_ENUM(TraceLevels)
    enum PolicyType { NoPolicy = 0, OrvaneFleetConsole = 1 };
    Q_ENUM(PolicyType)

    using QObject::QObject;

public slots:
    void setSelectedTraceLevel(TraceLevels traceLevel);
    void toggleTraceLevel();

signals:
    void changed();

private:
    QString m_avBasesDate = QStringLiteral("11/14/2023 10:13 PM");
    QString m_osInfo = QStringLiteral("Debian GNU/Linux 12 (bookworm) (6.1.0)");
    QString m_kbLink = QStringLiteral("knowledge_base");
    QString m_supportLink = QStringLiteral("support");
    QString m_tracingTraceFolder = QStringLiteral("/var/log/orvane/mivo-user/1000/");
    bool m_settingsChanging = false;
    TraceLevels m_productTraceLevel = TraceLevelNotDetailed;
    bool m_productTracesTurnedOn = false;
    bool m_appSettingsAreAccessible = true;
    PolicyType m_policyType = NoPolicy;
    QStringList m_calls;
};

}  // namespace vul::gui::testing
