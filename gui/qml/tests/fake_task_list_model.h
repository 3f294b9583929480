#pragma once
// What the scan and update pages see of their model; what it offers the documents is the real
// model's (fakes_test).

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace vul::gui::testing {

// The task list model as the task pages see it: the tests set the rows and the properties, and
// read the pages' requests in `calls` ("startTask 2", "deleteTask 40", "rollbackUpdate").
class FakeTaskListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool scanTasksMode READ scanTasksMode WRITE setScanTasksMode NOTIFY scanTasksModeChanged)
    Q_PROPERTY(uchar defaultUpdateTaskId READ defaultUpdateTaskId NOTIFY defaultUpdateTaskIdChanged)
    Q_PROPERTY(bool isRollbackAvailable MEMBER m_isRollbackAvailable NOTIFY isRollbackAvailableChanged)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY changed)

public:
    enum TaskStates {
        TaskStateStarting = 0,
        TaskStateStarted = 1,
        TaskStatePausing = 2,
        TaskStateSuspended = 3,
        TaskStateResuming = 4,
        TaskStateStopping = 5,
        TaskStateStopped = 6,
        TaskStateUnknown = 7
    };
    Q_ENUM(TaskStates)
    enum TaskInfoRoles {
        taskName = Qt::UserRole + 1,
        taskId,
        cannotBeDeleted,
        canBeStarted,
        canBeStopped,
        showFullInfo,
        showStartButton,
        showStopButton,
        currentState,
        taskReportType,
        progressValue,
        progressInfo,
        scheduleInfo,
        summary,
        resultInfo,
        resultIsError
    };
    Q_ENUM(TaskInfoRoles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool scanTasksMode() const { return m_scanTasksMode; }
    void setScanTasksMode(bool mode);
    uchar defaultUpdateTaskId() const { return 6; }

    // Each row: a map of role names to values (missing ones take a stopped scan's defaults);
    // replaces the rows. setRow changes one row in place (a data change of every role).
    Q_INVOKABLE void setRows(const QVariantList& rows);
    Q_INVOKABLE void setRow(int row, const QVariantMap& values);

public slots:
    void startTask(qulonglong id);
    void stopTask(qulonglong id);
    void pauseTask(qulonglong id);
    void resumeTask(qulonglong id);
    void deleteTask(qulonglong id);
    void rollbackUpdate();

signals:
    void scanTasksModeChanged(bool mode);
    void defaultUpdateTaskIdChanged(uchar id);
    void isRollbackAvailableChanged(bool available);
    void changed();

private:
    void Call(const QString& call);
    QVariantMap WithDefaults(const QVariantMap& row) const;
    QVariantList m_rows;
    bool m_scanTasksMode = false;
    bool m_isRollbackAvailable = false;
    QStringList m_calls;
};

}  // namespace vul::gui::testing
