#pragma once
// The protection-state model as the protection centre's documents see it: the tests put issues in
// and take them out (each call signals as the real model's refresh does) and read which tasks the
// documents asked to start and stop, which it may refuse. What it offers the documents is the real
// model's (fakes_test).

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>

#include <map>

namespace vul::gui::testing {

class FakeProtectionStateModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QStringList startedTasks MEMBER m_startedTasks NOTIFY callsChanged)
    Q_PROPERTY(QStringList stoppedTasks MEMBER m_stoppedTasks NOTIFY callsChanged)
    // Whether the service refuses the starts and stops the documents ask for.
    Q_PROPERTY(bool refusing MEMBER m_refusing NOTIFY callsChanged)

public:
    enum IssuesActionsType {
        ActionUnknown = 0,
        ActionStartUpdate = 1,
        ActionStopUpdate = 2,
        ActionEnableComponent = 3,
        ActionStartScan = 4,
        ActionStorageLink = 6,
        ActionNone = 7
    };
    Q_ENUM(IssuesActionsType)
    enum IssuesRoles { issueId = Qt::UserRole + 1, issueTitle, issueDescription, actionsType, taskName, available };
    Q_ENUM(IssuesRoles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds the issue {id, title, description, taskName, available} in id order, or changes the one
    // with its id (one dataChanged).
    Q_INVOKABLE void putIssue(const QVariantMap& issue);
    Q_INVOKABLE void removeIssue(int id);
    // Every issue at once, by a model reset.
    Q_INVOKABLE void resetIssues(const QVariantList& issues);

public slots:
    bool startTask(QString taskName);
    bool stopTask(QString taskName);
    void UpdateProtectionStateInfo() {}

signals:
    void callsChanged();

private:
    std::map<int, QVariantMap> m_issues;
    QStringList m_startedTasks;
    QStringList m_stoppedTasks;
    bool m_refusing = false;
};

}  // namespace vul::gui::testing
