/*
 * Stands in for the C++ objects that the QML documents expect and records what the documents ask
 * of them. RegisterTypes puts the fake types under the module names the documents import, once per
 * process, and PrepareEngine gives one engine its URL interceptor and context properties; both
 * belong before the first document is loaded. Page URLs then pass through the interceptor, which
 * may swap in another file, and Qt's warnings pass through the recorder on their way to the
 * earlier message handler.
 */
#include "gui/qml/tests/fakes.h"
#include "gui/qml/tests/fake_backup_model.h"
#include "gui/qml/tests/fake_event_model.h"
#include "gui/qml/tests/fake_events_list_model.h"
#include "gui/qml/tests/fake_protection_state_model.h"
#include "gui/qml/tests/fake_settings_model.h"
#include "gui/qml/tests/fake_statistics_provider_model.h"
#include "gui/qml/tests/fake_support_info_model.h"
#include "gui/qml/tests/fake_task_list_model.h"

#include "gui/qml/qml_resources.h"
#include "gui/reports_manager/components_info_model.h"

#include <QFile>
#include <QMutexLocker>
#include <QQmlContext>
#include <QQmlEngine>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QUrl>
#include <QtQml>

#include <atomic>

namespace vul::gui::testing {

void FakeServiceConnection::setIsConnectedToProduct(bool value) {
    // Writing the current value emits nothing, so a test that counts signals sees real changes
    // only.
    if (m_connected == value)
        return;
    m_connected = value;
    emit isConnectedToProductChanged(value);
}

void FakeServiceConnection::setCurrentUserRole(int value) {
    if (m_role == value)
        return;
    m_role = value;
    emit currentUserRoleChanged(value);
}

// Emits no signal, unlike the setters, so bindings of documents that are already loaded do not
// notice the change; use the setters to be seen by a live page.
void FakeServiceConnection::reset(bool connected, int role) {
    m_connected = connected;
    m_role = role;
}

void FakeUrlHelper::reset() {
    m_openCount = 0;
    m_lastLink.clear();
    emit changed();
}

// Keeps the link name as it was passed and opens nothing.
void FakeUrlHelper::OpenUrlExternally(QString linkName) {
    ++m_openCount;
    m_lastLink = linkName;
    emit changed();
}

QObject* FakeScreenSaver::lastWindow() const {
    return m_lastWindow.data();
}

void FakeScreenSaver::reset() {
    m_shotCount = 0;
    m_lastWindow = nullptr;
    emit changed();
}

// Counts the request and remembers the window; no image is taken.
void FakeScreenSaver::TakeScreenshot(QQuickWindow* quickWindow) {
    ++m_shotCount;
    m_lastWindow = quickWindow;
    emit changed();
}

namespace {
// Raised by the constructor and lowered by the destructor, so a test can tell whether the
// documents destroyed the models they created.
std::atomic<int> g_appInfoInstances{0};
}  // namespace

FakeAppInfoModel::FakeAppInfoModel(QObject* parent) : QObject(parent) {
    ++g_appInfoInstances;
}

FakeAppInfoModel::~FakeAppInfoModel() {
    --g_appInfoInstances;
}

int FakeAppInfoModel::liveInstances() {
    return g_appInfoInstances.load();
}

// The rows are the lines of the current entry, so moving to another entry replaces them all and
// needs a model reset. An index outside the list is stored as well: the model then has no rows,
// the name, tab, link and type keep their last values, and currentEventIdxChanged is not emitted.
void FakePopupEventsModel::setCurrentEventIdx(int idx) {
    beginResetModel();
    m_current = idx;
    const bool inRange = idx >= 0 && idx < static_cast<int>(m_entries.size());
    if (inRange) {
        const QVariantMap& entry = m_entries[static_cast<std::size_t>(idx)];
        if (entry.value("title").toString() != m_name) {
            m_name = entry.value("title").toString();
            emit popupEventNameChanged(m_name);
        }
        if (entry.value("tabId").toUInt() != m_tabId) {
            m_tabId = entry.value("tabId").toUInt();
            emit tabIdChanged(m_tabId);
        }
        if (entry.value("link").toString() != m_link) {
            m_link = entry.value("link").toString();
            emit linkChanged(m_link);
        }
        // An entry without a kind is a CommonEvent; a plain toInt would give 0 for it instead.
        const auto kind = static_cast<PopupEventType>(entry.contains("kind") ? entry.value("kind").toInt()
                                                                              : int(CommonEvent));
        if (kind != m_type) {
            m_type = kind;
            emit popupEventTypeChanged(m_type);
        }
    }
    endResetModel();
    // Emitted after the reset has ended, so that handlers can read the new rows.
    if (inRange)
        emit currentEventIdxChanged(idx);
}

int FakePopupEventsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_current < 0 || m_current >= static_cast<int>(m_entries.size()))
        return 0;
    return m_entries[static_cast<std::size_t>(m_current)].value("lines").toList().size();
}

QVariant FakePopupEventsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // The index check above also guards this access: a valid row exists only while rowCount is
    // above 0, which needs m_current to be inside the list.
    const QVariantMap& entry = m_entries[static_cast<std::size_t>(m_current)];
    const QVariantMap line = entry.value("lines").toList().at(index.row()).toMap();
    switch (role) {
    // This value belongs to the entry and not to the line, so each row of a popup gives the same
    // one, 6 if the entry has none.
    case eventName: return entry.value("eventType", 6);
    case fieldName: return line.value("name", QString());
    case fieldValue: return line.value("value", QString());
    case fieldFormat: return line.value("format", 0);
    case fieldIsPath:
        return line.value("path", false).toBool();
    default: return QVariant();
    }
}

QHash<int, QByteArray> FakePopupEventsModel::roleNames() const {
    return {{eventName, "eventName"},
            {fieldName, "fieldName"},
            {fieldValue, "fieldValue"},
            {fieldFormat, "fieldFormat"},
            {fieldIsPath, "fieldIsPath"}};
}

void FakePopupEventsModel::addEntries(const QVariantList& entries) {
    if (entries.isEmpty())
        return;
    const bool wasEmpty = m_entries.empty();
    for (const QVariant& entry : entries)
        m_entries.push_back(entry.toMap());
    // Only the first batch selects an entry; later ones leave the popup on show alone and just
    // raise the total. The entry is selected before the total is announced, so handlers of the
    // total already find it current.
    if (wasEmpty)
        setCurrentEventIdx(0);
    setTotal(static_cast<int>(m_entries.size()));
}

void FakePopupEventsModel::setTotal(int n) {
    if (n == m_total)
        return;
    m_total = n;
    emit totalNumberOfEventsChanged(n);
}

void FakePopupEventsModel::CleanPopupModel() {
    ++m_cleanCount;
    // The total drops first, so its handlers run while the old rows are still there.
    setTotal(0);
    beginResetModel();
    m_current = -1;
    m_entries.clear();
    endResetModel();
    emit countsChanged();
}

void FakePopupEventsModel::EraseCurrentPopup() {
    // The request is counted even when there is no current entry to erase.
    ++m_eraseCount;
    emit countsChanged();
    const int i = m_current;
    if (i < 0 || i >= static_cast<int>(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + i);
    const int left = static_cast<int>(m_entries.size());
    setTotal(left);
    // Erasing index 1 of 3 stays at 1, where the next entry has moved up. Erasing the last one,
    // index 2 of 3, steps back to 1, and erasing the sole entry gives -1, an empty model.
    setCurrentEventIdx(i == left ? i - 1 : i);
}

void FakePopupEventsModel::ResubscribeToProduct() {
    ++m_resubscribeCount;
    emit countsChanged();
}

namespace {

// The handler that was current before the recorder went in; null if there is nobody to pass
// messages to.
QtMessageHandler g_previousHandler = nullptr;

void RecordingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    MessageRecorder::Instance().Record(type, message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Messages of the headless test platform and of the missing product installation.
bool IsExpectedNoise(const QString& message) {
    // The product's font files are installed with the product, not on a build machine; the
    // controls then use the default font.
    if (message.contains(QLatin1String("FontLoader: Cannot load font")) &&
        message.contains(QLatin1String("/opt/orvane/mivo/resource/")))
        return true;
    static const char* const kPlatformNoise[] = {
        "XDG_RUNTIME_DIR not set",
        "QPlatformNativeInterface::systemTrayWindowChanged",
        "This plugin does not support propagateSizeHints()",
        // The software scene graph of the headless platform, when a window hides between frames.
        "QBackingStore::flush() called for",
        "This plugin does not support raise()",
        "This plugin does not support setParent!",
    };
    // The texts are matched anywhere in the message, so a prefix or an address around them does
    // not matter.
    for (const char* noise : kPlatformNoise) {
        if (message.contains(QLatin1String(noise)))
            return true;
    }
    return false;
}

}  // namespace

MessageRecorder& MessageRecorder::Instance() {
    // Never deleted, since Qt may still send messages while static objects are being destroyed at
    // exit.
    static MessageRecorder* recorder = new MessageRecorder;
    return *recorder;
}

void MessageRecorder::Install() {
    // The test runners install handlers of their own when they start; the recorder goes in front
    // of whatever is current and passes every message on to it.
    const QtMessageHandler previous = qInstallMessageHandler(RecordingHandler);
    // If the recorder was already in front, Qt returns RecordingHandler itself. Storing that would
    // make the handler call itself without end.
    if (previous != RecordingHandler)
        g_previousHandler = previous;
}

int MessageRecorder::count() const {
    QMutexLocker lock(&m_mutex);
    return m_messages.size();
}

QStringList MessageRecorder::messages() const {
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void MessageRecorder::clear() {
    // Installing again puts the recorder back in front if a test runner has set its own handler
    // since the last call.
    Install();
    {
        // The lock ends with this block, before the signal, because a handler that reads count or
        // messages takes the same lock.
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
    }
    emit changed();
}

void MessageRecorder::Record(QtMsgType type, const QString& message) {
    // What is dropped here is missing from the list only; RecordingHandler still passes it on to
    // the earlier handler.
    if (type == QtDebugMsg || type == QtInfoMsg || IsExpectedNoise(message))
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(message);
    }
    // Only the GUI thread may notify QML.
    if (thread() == QThread::currentThread())
        emit changed();
}

// Chooses the file for a QML document in the resources: first a test's redirect, then the real
// file, then its counterpart under /fakes. So /pages/A.qml becomes /fakes/pages/A.qml only if the
// first does not exist and the second does. With neither there, the URL goes back unchanged and
// the engine reports the missing file under its own name.
QUrl FakePageInterceptor::intercept(const QUrl& path, DataType type) {
    if (type != QmlFile || path.scheme() != QLatin1String("qrc"))
        return path;
    const QString file = path.path();
    // Looked up before the existence check, so a test can also replace a page that really exists.
    const auto redirect = redirects.constFind(file);
    if (redirect != redirects.constEnd()) {
        QUrl redirected(path);
        redirected.setPath(redirect.value());
        return redirected;
    }
    // The leading colon turns the URL's path into a resource path that QFile understands. Paths
    // already under /fakes/ stop here, so the prefix is not added twice.
    if (file.startsWith(QLatin1String("/fakes/")) || QFile::exists(QLatin1Char(':') + file))
        return path;
    const QString fake = QLatin1String("/fakes") + file;
    if (!QFile::exists(QLatin1Char(':') + fake))
        return path;
    QUrl redirected(path);
    redirected.setPath(fake);
    return redirected;
}

void RegisterTypes() {
    // QML types are registered for the whole process and not per engine, so later calls have
    // nothing left to do.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    vul::gui::InitQmlResources();
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/Fonts.qml")), "ov.customFonts", 1, 0, "RobotoFonts");
    // Module, version and type name have to match the import and the use in the documents exactly,
    // or they fail to load.
    qmlRegisterType<FakeAppInfoModel>("ov.qt.application.appInfo", 1, 0, "AppInfoModel");
    qmlRegisterType<FakeBackupModel>("ov.qt.application.backupInfo", 1, 0, "BackupInfoModel");
    qmlRegisterType<FakePopupEventsModel>("ov.qt.application.popupEvents", 1, 0, "PopupEventsModel");
    qmlRegisterType<FakeProtectionStateModel>("ov.qt.application.protectionStateInfo", 1, 0, "ProtectionStateModel");
    qmlRegisterType<FakeSettingsModel>("ov.qt.application.settings", 1, 0, "SettingsModel");
    qmlRegisterType<FakeSupportInfoModel>("ov.qt.application.supportInfo", 1, 0, "SupportInfoModel");
    // The report sources are a fixed list that asks nothing of the service: the real one serves.
    qmlRegisterType<vul::gui::ComponentsInfoModel>("ov.qt.application.reportsData", 1, 0, "ComponentsInfoModel");
    qmlRegisterType<FakeStatisticsProviderModel>("ov.qt.application.reportsData", 1, 0, "StatisticsProviderModel");
    qmlRegisterType<FakeEventsListModel>("ov.qt.application.reportsData", 1, 0, "EventsListModel");
    qmlRegisterType<FakeEventModel>("ov.qt.application.reportsData", 1, 0, "EventModel");
    // The event list's property names the detail model's type as the real one does.
    qRegisterMetaType<FakeEventModel*>("EventModel*");
    qmlRegisterType<FakeTaskListModel>("ov.qt.application.taskList", 1, 0, "TaskListModel");
    // The language variants of the font singleton, so that a test can look at all three.
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/FontsJA.qml")), "ov.customFonts.test.ja", 1, 0, "RobotoFonts");
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/FontsZH.qml")), "ov.customFonts.test.zh", 1, 0, "RobotoFonts");
    // Documents can refer to this type by name, but creating one fails with the text given here.
    qmlRegisterUncreatableType<FakeUserRole>("ov.qt.userRoles", 1, 0, "UserRoles",
                                             QStringLiteral("instance of this class cannot be created"));
}

// Counts the sampled points of the item whose red, green and blue are all below lightness, on a
// scale from 0 to 1. Gives -1 for a null item or one in no window, which a test can tell from 0,
// no dark point found.
int ItemPixels::countDarkerThan(QQuickItem* item, double lightness) const {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return -1;
    QImage image = window->screen()->grabWindow(window->winId()).toImage();
    // Rounded outwards to whole units, so points on a partly covered edge are looked at too.
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    const double ratio = image.devicePixelRatio();
    int count = 0;
    // QRect's bottom and right are the last points inside it, hence <=: an area 10 high from y 20
    // runs from 20 to 29.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The loop steps in scene units and the image is in device pixels. At a ratio of 2, x
            // 15 reads pixel 30 and x 16 reads 32, so the count stays in scene units and does not
            // grow with the ratio.
            const QPoint at(qRound(x * ratio), qRound(y * ratio));
            // Parts of the item that reach beyond the grabbed image are not counted.
            if (!image.rect().contains(at))
                continue;
            const QColor c = image.pixelColor(at);
            // All three channels must be low, so pure red is not dark at any lightness up to 1.
            if (c.redF() < lightness && c.greenF() < lightness && c.blueF() < lightness)
                ++count;
        }
    }
    return count;
}

// The engine gets plain pointers to the members of fakes and does not take ownership, so fakes
// must outlive the engine's use of them. The names set here are the ones the documents look up
// without an import.
void PrepareEngine(QQmlEngine& engine, Fakes& fakes, bool trayOnly) {
    engine.setUrlInterceptor(&fakes.interceptor);
    QQmlContext* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("serviceConnection"), &fakes.serviceConnection);
    context->setContextProperty(QStringLiteral("screenSaver"), &fakes.screenSaver);
    context->setContextProperty(QStringLiteral("urlHelper"), &fakes.urlHelper);
    context->setContextProperty(QStringLiteral("isTrayOnly"), trayOnly);
    context->setContextProperty(QStringLiteral("mousePosition"), &fakes.mousePosition);
    context->setContextProperty(QStringLiteral("onlineHelpLink"), QStringLiteral("online_help&helpid=index"));
    context->setContextProperty(QStringLiteral("language"), QStringLiteral("en"));
    // There is one recorder for all engines, so messages from an earlier engine stay listed until
    // clear is called.
    context->setContextProperty(QStringLiteral("qtMessages"), &MessageRecorder::Instance());
    context->setContextProperty(QStringLiteral("pageRedirects"), &fakes.redirects);
    context->setContextProperty(QStringLiteral("itemPixels"), &fakes.itemPixels);
}

}  // namespace vul::gui::testing
