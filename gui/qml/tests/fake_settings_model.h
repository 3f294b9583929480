#pragma once
// What the settings page sees of its model; what it offers the documents is the real model's
// (fakes_test).

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace vul::gui::testing {

// The settings model as the settings page sees it: the tests set the rows and the properties, and
// read the page's requests in `calls` ("startTask 12", "changeTAVState 1").
class FakeSettingsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString tavEulaText MEMBER m_tavEulaText NOTIFY changed)
    Q_PROPERTY(QString moreInfoLink MEMBER m_moreInfoLink NOTIFY changed)
    Q_PROPERTY(bool isTAVUnderPolicy MEMBER m_isTAVUnderPolicy NOTIFY changed)
    Q_PROPERTY(TavMode currentTavMode MEMBER m_currentTavMode NOTIFY changed)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY changed)

public:
    enum SettingsRoles {
        settingId = Qt::UserRole + 1,
        settingName,
        settingDescription,
        settingStatus,
        availabilityStatus,
        settingLock
    };
    Q_ENUM(SettingsRoles)
    enum ComponentState {
        ComponentStateEnabled = 0,
        ComponentStateDisabled = 1,
        ComponentStateStarting = 2,
        ComponentStateStopping = 3,
        ComponentStateUnknown = 4
    };
    Q_ENUM(ComponentState)
    enum Availability {
        UnknownIssue = 0,
        Available = 1,
        BasesNotLoaded = 4,
        InterceptorConfigureError = 5,
        InterceptorDriverError = 6,
        NetworkServicesError = 7,
        NetworkInterceptorError = 8,
        NotCertified = 9
    };
    Q_ENUM(Availability)
    enum TavMode { TavModeNone = 0, TavModeExtended = 1, TavModeBasic = 2 };
    Q_ENUM(TavMode)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each row: {settingId, settingName, settingDescription, settingStatus, availabilityStatus,
    // settingLock}; replaces the rows.
    Q_INVOKABLE void setRows(const QVariantList& rows);

public slots:
    void changeTAVState(TavMode mode);
    void startTask(qulonglong id);
    void stopTask(qulonglong id);

signals:
    void changed();

private:
    void Call(const QString& call);
    QVariantList m_rows;
    QString m_tavEulaText = QStringLiteral("The statement.");
    QString m_moreInfoLink = QStringLiteral("tav_marketing");
    bool m_isTAVUnderPolicy = false;
    TavMode m_currentTavMode = TavModeNone;
    QStringList m_calls;
};

}  // namespace vul::gui::testing
