#pragma once
// The backup list model as the storage page sees it: the tests set the rows and the busy state, the
// page's marks change the rows as the real model's do, and its restore and remove requests land in
// `calls` ("restoreFromBackup 1,3"). What it offers the documents is the real model's (fakes_test).

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace vul::gui::testing {

class FakeBackupModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int backupSize READ backupSize NOTIFY backupSizeChanged)
    Q_PROPERTY(bool storageIsBusy READ storageIsBusy NOTIFY storageIsBusyChanged)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY callsChanged)

public:
    enum BackupItemInfoRoles {
        objectId = Qt::UserRole + 1,
        dangerLevel,
        detectName,
        errorInfo,
        additionalInfo,
        toRemove,
    };
    Q_ENUM(BackupItemInfoRoles)

    using QAbstractListModel::QAbstractListModel;

    int backupSize() const { return static_cast<int>(m_rows.size()); }
    bool storageIsBusy() const { return m_busy; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row at once ({objectId, detectName, errorInfo, additionalInfo, toRemove}), by a reset.
    Q_INVOKABLE void setRows(const QVariantList& rows);
    Q_INVOKABLE void setBusy(bool busy);

public slots:
    void removeFromBackup();
    void restoreFromBackup();
    void setToRemove(int row, bool value);
    void setToRemoveAll(bool value);
    bool getToRemove(int row);
    int getToRemoveAll();

signals:
    void backupSizeChanged(int value);
    void storageIsBusyChanged(bool value);
    void callsChanged();

private:
    QString MarkedIds() const;

    std::vector<QVariantMap> m_rows;
    bool m_busy = false;
    QStringList m_calls;
};

}  // namespace vul::gui::testing
