#pragma once
// Test doubles of what the program puts around the QML documents: the product connection, the
// tool objects, the application-information model and the user-role enumeration, plus a recorder
// of Qt warnings so that a test fails on QML warnings and errors. What a fake offers the documents
// must be what the real object offers (fakes_test.cpp checks it); members for the tests alone are
// named there.

#include <QAbstractListModel>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace vul::gui::testing {

// Stands in for the product connection: both published values are writable by the tests.
class FakeServiceConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnectedToProduct READ isConnectedToProduct WRITE setIsConnectedToProduct
                   NOTIFY isConnectedToProductChanged)
    Q_PROPERTY(int currentUserRole READ currentUserRole WRITE setCurrentUserRole NOTIFY currentUserRoleChanged)

public:
    using QObject::QObject;
    bool isConnectedToProduct() const { return m_connected; }
    int currentUserRole() const { return m_role; }
    void setIsConnectedToProduct(bool value);
    void setCurrentUserRole(int value);
    // Sets both without signals (the state a new test starts from).
    Q_INVOKABLE void reset(bool connected, int role);

signals:
    void isConnectedToProductChanged(bool value);
    void currentUserRoleChanged(int value);

private:
    bool m_connected = false;
    int m_role = 0;
};

class FakeUrlHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(int openCount MEMBER m_openCount NOTIFY changed)
    Q_PROPERTY(QString lastLink MEMBER m_lastLink NOTIFY changed)

public:
    using QObject::QObject;
    Q_INVOKABLE void reset();

public slots:
    void OpenUrlExternally(QString linkName);

signals:
    void changed();

private:
    int m_openCount = 0;
    QString m_lastLink;
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_PROPERTY(int shotCount MEMBER m_shotCount NOTIFY changed)
    Q_PROPERTY(QObject* lastWindow READ lastWindow NOTIFY changed)

public:
    using QObject::QObject;
    QObject* lastWindow() const;
    Q_INVOKABLE void reset();

public slots:
    void TakeScreenshot(QQuickWindow* quickWindow);

signals:
    void changed();

private:
    int m_shotCount = 0;
    QPointer<QObject> m_lastWindow;
};

class FakeCursorPosProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF position MEMBER m_position)

public:
    using QObject::QObject;

public slots:
    QPointF cursorPos() const { return m_position; }

private:
    QPointF m_position;
};

// The application-information model as the home page sees it; every property is writable.
class FakeAppInfoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString issuesInfo MEMBER m_issuesInfo NOTIFY changed)
    Q_PROPERTY(DangerLevel dangerLevel MEMBER m_dangerLevel NOTIFY changed)
    Q_PROPERTY(bool scanInfoAvailable MEMBER m_scanInfoAvailable NOTIFY changed)
    Q_PROPERTY(QString infoLastScanTime MEMBER m_infoLastScanTime NOTIFY changed)
    Q_PROPERTY(bool infoScanResultIsError MEMBER m_infoScanResultIsError NOTIFY changed)
    Q_PROPERTY(QString infoLastScanResult MEMBER m_infoLastScanResult NOTIFY changed)
    Q_PROPERTY(bool updateInfoAvailable MEMBER m_updateInfoAvailable NOTIFY changed)
    Q_PROPERTY(QString infoLastUpdateTime MEMBER m_infoLastUpdateTime NOTIFY changed)
    Q_PROPERTY(bool infoDatabasesIsError MEMBER m_infoDatabasesIsError NOTIFY changed)
    Q_PROPERTY(QString infoDatabasesState MEMBER m_infoDatabasesState NOTIFY changed)

public:
    enum DangerLevel { OK = 0, Warning = 1, Critical = 2 };
    Q_ENUM(DangerLevel)

    explicit FakeAppInfoModel(QObject* parent = nullptr);
    ~FakeAppInfoModel() override;

    static int liveInstances();

signals:
    void changed();
    void customScanStarted();

private:
    QString m_issuesInfo = QStringLiteral("Protection is on");
    DangerLevel m_dangerLevel = OK;
    bool m_scanInfoAvailable = true;
    QString m_infoLastScanTime = QStringLiteral("Last scan: 5 minutes ago");
    bool m_infoScanResultIsError = false;
    QString m_infoLastScanResult = QStringLiteral("No threats found");
    bool m_updateInfoAvailable = true;
    QString m_infoLastUpdateTime = QStringLiteral("Last update: 1 hour ago");
    bool m_infoDatabasesIsError = false;
    QString m_infoDatabasesState = QStringLiteral("Databases are up to date");
};

// The pop-up model as the pop-up documents see it: entries are added by the tests (each call to
// addEntries acts as one timer tick of the real model), and the calls of the documents are counted.
class FakePopupEventsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(PopupEventType popupEventType READ popupEventType NOTIFY popupEventTypeChanged)
    Q_PROPERTY(QString popupEventName READ popupEventName NOTIFY popupEventNameChanged)
    Q_PROPERTY(int totalNumberOfEvents READ totalNumberOfEvents NOTIFY totalNumberOfEventsChanged)
    Q_PROPERTY(uint tabId READ tabId NOTIFY tabIdChanged)
    Q_PROPERTY(QString link READ link NOTIFY linkChanged)
    Q_PROPERTY(int currentEventIdx READ currentEventIdx WRITE setCurrentEventIdx NOTIFY currentEventIdxChanged)
    Q_PROPERTY(int resubscribeCount MEMBER m_resubscribeCount NOTIFY countsChanged)
    Q_PROPERTY(int cleanCount MEMBER m_cleanCount NOTIFY countsChanged)
    Q_PROPERTY(int eraseCount MEMBER m_eraseCount NOTIFY countsChanged)

public:
    enum InfoFormat { InfoFormatNone = 0, InfoFormatBold = 1, InfoFormatRed = 2, InfoFormatLink = 3 };
    Q_ENUM(InfoFormat)
    enum PopupEventType { ScanResultEvent = 1, NoFieldsEvent = 116, CommonEvent = 117 };
    Q_ENUM(PopupEventType)
    enum PopupEventRoles { eventName = Qt::UserRole + 1, fieldName, fieldValue, fieldFormat, fieldIsPath };
    Q_ENUM(PopupEventRoles)

    using QAbstractListModel::QAbstractListModel;

    PopupEventType popupEventType() const { return m_type; }
    QString popupEventName() const { return m_name; }
    int totalNumberOfEvents() const { return m_total; }
    uint tabId() const { return m_tabId; }
    QString link() const { return m_link; }
    int currentEventIdx() const { return m_current; }
    void setCurrentEventIdx(int idx);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each entry: {title, kind, tabId, link, lines: [{value, format, path}]}.
    Q_INVOKABLE void addEntries(const QVariantList& entries);

public slots:
    void CleanPopupModel();
    void EraseCurrentPopup();
    void ResubscribeToProduct();
    void UpdatePopupEventsInfo() {}

signals:
    void popupEventTypeChanged(PopupEventType value);
    void popupEventNameChanged(QString value);
    void totalNumberOfEventsChanged(int value);
    void tabIdChanged(uint value);
    void linkChanged(QString value);
    void currentEventIdxChanged(int value);
    void countsChanged();

private:
    void setTotal(int n);
    std::vector<QVariantMap> m_entries;
    PopupEventType m_type = CommonEvent;
    QString m_name;
    int m_total = 0;
    uint m_tabId = 0;
    QString m_link;
    int m_current = -1;
    int m_resubscribeCount = 0;
    int m_cleanCount = 0;
    int m_eraseCount = 0;
};

class FakeUserRole : public QObject {
    Q_OBJECT

public:
    enum Type { None = 0, Admin = 1, User = 2, Auditor = 4 };
    Q_ENUM(Type)
    using QObject::QObject;
};

// Records Qt warnings, criticals and fatals (QML warnings and load errors among them) except the
// noise of the headless platform that a test cannot avoid.
class MessageRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QStringList messages READ messages NOTIFY changed)

public:
    static MessageRecorder& Instance();
    // Puts the recorder in front of the current message handler (again after a test runner set
    // its own).
    void Install();
    int count() const;
    QStringList messages() const;
    // Forgets what was recorded and puts the recorder in front of the message handler again: the
    // Quick test runner installs its own, which passes nothing on, when its first test case starts.
    Q_INVOKABLE void clear();
    // Records one message (the handler calls this; tests may too).
    void Record(QtMsgType type, const QString& message);

signals:
    void changed();

private:
    MessageRecorder() = default;
    mutable QMutex m_mutex;
    QStringList m_messages;
};

// Lets the shell push pages of later work: a missing "qrc:/X.qml" is served by "qrc:/fakes/X.qml".
// A test may also replace a real document: redirects maps a resource path to another one.
class FakePageInterceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& path, DataType type) override;
    QHash<QString, QString> redirects;
};

// The interceptor's redirects, offered to the Quick tests as "pageRedirects".
class FakeRedirects : public QObject {
    Q_OBJECT

public:
    explicit FakeRedirects(FakePageInterceptor* interceptor) : m_interceptor(interceptor) {}
    Q_INVOKABLE void redirect(const QString& from, const QString& to) { m_interceptor->redirects.insert(from, to); }

private:
    FakePageInterceptor* m_interceptor;
};

// Lets a Quick test look at what was drawn ("itemPixels"): the headless platform's scene graph
// does not grab, its screen does.
class ItemPixels : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // The pixels of the item as shown in its window whose red, green and blue all lie below
    // `lightness` (0 to 1): what stands out from a white background.
    Q_INVOKABLE int countDarkerThan(QQuickItem* item, double lightness) const;
};

// All the fakes one engine sees, as context properties with the program's names.
struct Fakes {
    FakeServiceConnection serviceConnection;
    FakeUrlHelper urlHelper;
    FakeScreenSaver screenSaver;
    FakeCursorPosProvider mousePosition;
    FakePageInterceptor interceptor;
    // Lets a Quick test send documents to fakes: redirect("/Popups.qml", "/fakes/Popups.qml").
    FakeRedirects redirects{&interceptor};
    ItemPixels itemPixels;
};

// Registers the QML types the documents import (fonts, user roles, application information).
void RegisterTypes();
// Sets the context properties of the program on the engine's root context and the interceptor.
void PrepareEngine(QQmlEngine& engine, Fakes& fakes, bool trayOnly);

}  // namespace vul::gui::testing
