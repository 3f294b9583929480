/*
 * Compares the meta-object of each listed fake with that of the real class it replaces, so that a
 * QML test cannot pass against an interface the program lacks. The data function supplies one row
 * per pair, with the names that exist for the tests alone. The test hands each row to Mismatches,
 * which walks the fake's own properties, methods and enumerations and returns one text line per
 * difference; an empty list is a pass. A second test feeds Mismatches a deliberately wrong fake,
 * to show that differences are found. Only static meta-objects are read, so no fake or real object
 * is created.
 */
#include "gui/qml/tests/fakes_test.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSet>
#include <QStringList>
#include <QtTest/QtTest>

#include "gui/app_info/app_info_model.h"
#include "gui/backup_manager/backup_model.h"
#include "gui/common/product_connection.h"
#include "gui/cursor_pos_provider.h"
#include "gui/popups/popups_model.h"
#include "gui/protection_info/protection_state_model.h"
#include "gui/qml/tests/fake_backup_model.h"
#include "gui/qml/tests/fake_event_model.h"
#include "gui/qml/tests/fake_events_list_model.h"
#include "gui/qml/tests/fake_protection_state_model.h"
#include "gui/qml/tests/fake_settings_model.h"
#include "gui/qml/tests/fake_statistics_provider_model.h"
#include "gui/qml/tests/fake_support_info_model.h"
#include "gui/qml/tests/fake_task_list_model.h"
#include "gui/qml/tests/fakes.h"
#include "gui/reports_manager/event_model.h"
#include "gui/reports_manager/events_list_model.h"
#include "gui/reports_manager/statistics_provider_model.h"
#include "gui/screen_saver.h"
#include "gui/settings_manager/settings_model.h"
#include "gui/support/support_info_model.h"
#include "gui/task_manager/tasklist_model.h"
#include "gui/url_helper.h"
#include "vul_common/user_role.h"

// Lets a test data column hold this pointer type, which addColumn and QFETCH require. The macro
// specializes a Qt template, so it has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(const QMetaObject*)

namespace vul::gui::testing {

namespace {

// A type as the documents see it: the fake declares its own copy of a real enumeration, so the
// class that scopes it does not count.
QByteArray Unscoped(const QByteArray& type) {
    // The last "::" counts, so nested scopes go in one step: "A::B::Type" gives "Type". A name
    // without a scope gives -1 here and is returned whole.
    const int scope = type.lastIndexOf("::");
    return scope < 0 ? type : type.mid(scope + 2);
}

// Rebuilds the signature from its parts instead of taking methodSignature(), because each
// parameter type has to lose its scope: f(int, A::Type) becomes "f(int,Type)". Parameter names and
// the return type are not in it; the caller compares the return type itself.
QByteArray Signature(const QMetaMethod& method) {
    QByteArray signature = method.name() + '(';
    const QList<QByteArray> types = method.parameterTypes();
    for (int i = 0; i < types.size(); ++i)
        signature += (i ? "," : "") + Unscoped(types[i]);
    return signature + ')';
}

// Slots and invokable methods are called alike from QML.
bool SameKind(const QMetaMethod& a, const QMetaMethod& b) {
    // Only signal against non-signal matters, so a slot in the fake may match an invokable method
    // of the real object, but a signal matches nothing except a signal.
    return (a.methodType() == QMetaMethod::Signal) == (b.methodType() == QMetaMethod::Signal);
}

// Writes an enumeration as text such as "OK=0 Warning=1 Critical=2". Keys come in declaration
// order, so the same keys and values declared in another order also count as a difference.
QString EnumText(const QMetaEnum& e) {
    QStringList keys;
    for (int i = 0; i < e.keyCount(); ++i)
        keys << QStringLiteral("%1=%2").arg(QLatin1String(e.key(i))).arg(e.value(i));
    return keys.join(QLatin1Char(' '));
}

// What the fake offers beyond the real object (test-only members: counters, setters, notifiers of
// test state) must be named; everything else of the fake's own must be the real object's.
QStringList Mismatches(const QMetaObject& fake, const QMetaObject& real, const QSet<QByteArray>& testOnly) {
    QStringList found;
    // Starting at the offset leaves out what the fake inherits, such as objectName of QObject. The
    // lookup in the real object does include its base classes, so a member the real class inherits
    // is a match.
    for (int i = fake.propertyOffset(); i < fake.propertyCount(); ++i) {
        const QMetaProperty p = fake.property(i);
        // Names are matched alone: one entry exempts a property and every method overload of that
        // name. Enumerations are never exempted.
        if (testOnly.contains(p.name()))
            continue;
        const int r = real.indexOfProperty(p.name());
        if (r < 0) {
            found << QStringLiteral("property %1: not in the real object").arg(QLatin1String(p.name()));
            // Without a real property there is nothing to compare, so the remaining checks are
            // skipped. A wrong type, by contrast, does not end the pass, and one property can give
            // two lines.
            continue;
        }
        const QMetaProperty q = real.property(r);
        if (Unscoped(p.typeName()) != Unscoped(q.typeName()))
            found << QStringLiteral("property %1: %2 in the fake, %3 in the real object")
                         .arg(QLatin1String(p.name()), QLatin1String(p.typeName()), QLatin1String(q.typeName()));
        // With such a fake a binding would update in the tests but stay stale in the program. A
        // constant real property is excused, since its value does not change and needs no signal.
        if (p.hasNotifySignal() && !q.hasNotifySignal() && !q.isConstant())
            found << QStringLiteral("property %1: the real object never announces a change").arg(QLatin1String(p.name()));
    }
    for (int i = fake.methodOffset(); i < fake.methodCount(); ++i) {
        const QMetaMethod m = fake.method(i);
        // Documents can call public members only, so private and protected ones are left out.
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Constructor ||
            testOnly.contains(m.name()))
            continue;
        bool same = false;
        // Searches by full signature, not by name, so that overloads are told apart. The search
        // starts at 0 to take in inherited methods, and stops at the first match.
        for (int r = 0; r < real.methodCount() && !same; ++r) {
            const QMetaMethod n = real.method(r);
            same = n.access() == QMetaMethod::Public && SameKind(m, n) && Signature(m) == Signature(n) &&
                   Unscoped(m.typeName()) == Unscoped(n.typeName());
        }
        if (!same)
            found << QStringLiteral("%1 %2 %3: not in the real object")
                         .arg(QLatin1String(m.methodType() == QMetaMethod::Signal ? "signal" : "method"),
                              QLatin1String(m.typeName()), QLatin1String(Signature(m)));
    }
    // An enumeration value the fake lacks reads as undefined in a document, without a warning:
    // both directions count.
    for (int i = fake.enumeratorOffset(); i < fake.enumeratorCount(); ++i) {
        const QMetaEnum e = fake.enumerator(i);
        const int r = real.indexOfEnumerator(e.name());
        if (r < 0)
            found << QStringLiteral("enumeration %1: not in the real object").arg(QLatin1String(e.name()));
        else if (EnumText(e) != EnumText(real.enumerator(r)))
            found << QStringLiteral("enumeration %1: %2 in the fake, %3 in the real object")
                         .arg(QLatin1String(e.name()), EnumText(e), EnumText(real.enumerator(r)));
    }
    // Enumerations alone are checked from this side too; a property or method that only the real
    // object has is not reported.
    for (int i = real.enumeratorOffset(); i < real.enumeratorCount(); ++i) {
        if (fake.indexOfEnumerator(real.enumerator(i).name()) < 0)
            found << QStringLiteral("enumeration %1: not in the fake").arg(QLatin1String(real.enumerator(i).name()));
    }
    return found;
}

}  // namespace

// A fake that has drifted (outside the unnamed namespace: moc's functions are used through the
// meta-object only): a property of another type, one of its own, a method the real object
// lacks, a signal with other arguments and an enumeration with another value.
class DriftedAppInfoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int dangerLevel READ dangerLevel NOTIFY changed)
    Q_PROPERTY(QString issues READ issues NOTIFY changed)

public:
    enum DangerLevel { OK = 0, Warning = 1, Critical = 3 };
    Q_ENUM(DangerLevel)
    int dangerLevel() const { return 0; }
    // A plain getter is absent from the meta-object's methods, so the property is reported but
    // this function is not. The invokable method below it is reported.
    QString issues() const { return QString(); }
    Q_INVOKABLE void refresh() {}

signals:
    void changed();
    // The extra argument makes the signature "customScanStarted(int)", which differs from the real
    // signal although the name is the same.
    void customScanStarted(int task);
};

// Qt Test pairs this with the test of the same name by its "_data" suffix and runs that test once
// for each row. A new fake is checked only once it has a row here.
void FakesTest::fakesMatchTheRealObjects_data() {
    QTest::addColumn<const QMetaObject*>("fake");
    QTest::addColumn<const QMetaObject*>("real");
    QTest::addColumn<QSet<QByteArray>>("testOnly");
    // The setters need no entry: they are plain C++ functions, and whether a property is writable
    // is not compared. Only the invokable reset has to be named.
    QTest::newRow("serviceConnection") << &FakeServiceConnection::staticMetaObject
                                       << &vul::gui::ProductConnection::staticMetaObject
                                       << QSet<QByteArray>{"reset"};
    QTest::newRow("urlHelper") << &FakeUrlHelper::staticMetaObject << &vul::tools::UrlHelper::staticMetaObject
                               << QSet<QByteArray>{"openCount", "lastLink", "changed", "reset"};
    QTest::newRow("screenSaver") << &FakeScreenSaver::staticMetaObject << &vul::tools::ScreenSaver::staticMetaObject
                                 << QSet<QByteArray>{"shotCount", "lastWindow", "changed", "reset"};
    QTest::newRow("mousePosition") << &FakeCursorPosProvider::staticMetaObject
                                   << &vul::tools::CursorPosProvider::staticMetaObject
                                   << QSet<QByteArray>{"position"};
    // The fake's one "changed" stands for the real object's signal per property.
    QTest::newRow("AppInfoModel") << &FakeAppInfoModel::staticMetaObject << &vul::gui::AppInfoModel::staticMetaObject
                                  << QSet<QByteArray>{"changed"};
    // The role enumeration is compared by number as well: eventName is Qt::UserRole + 1, that is
    // 257, and the following roles count up from there.
    QTest::newRow("PopupEventsModel") << &FakePopupEventsModel::staticMetaObject
                                      << &vul::gui::PopupEventsModel::staticMetaObject
                                      << QSet<QByteArray>{"resubscribeCount", "cleanCount", "eraseCount",
                                                          "countsChanged", "addEntries"};
    QTest::newRow("ProtectionStateModel")
        << &FakeProtectionStateModel::staticMetaObject << &vul::gui::ProtectionStateModel::staticMetaObject
        << QSet<QByteArray>{"startedTasks", "stoppedTasks", "refusing",   "callsChanged",
                            "putIssue",     "removeIssue",  "resetIssues"};
    QTest::newRow("SettingsModel") << &FakeSettingsModel::staticMetaObject << &vul::gui::SettingsModel::staticMetaObject
                                   << QSet<QByteArray>{"calls", "changed", "setRows"};
    QTest::newRow("SupportInfoModel") << &FakeSupportInfoModel::staticMetaObject
                                      << &vul::gui::SupportInfoModel::staticMetaObject
                                      << QSet<QByteArray>{"calls", "changed"};
    QTest::newRow("EventsListModel") << &FakeEventsListModel::staticMetaObject
                                     << &vul::gui::EventsListModel::staticMetaObject
                                     << QSet<QByteArray>{"calls",     "callsChanged", "finishBatch", "insertTop",
                                                         "clearRows", "callCount",    "clearCalls"};
    QTest::newRow("EventModel") << &FakeEventModel::staticMetaObject << &vul::gui::EventModel::staticMetaObject
                                << QSet<QByteArray>{"writes", "writesChanged"};
    QTest::newRow("StatisticsProviderModel")
        << &FakeStatisticsProviderModel::staticMetaObject << &vul::gui::StatisticsProviderModel::staticMetaObject
        << QSet<QByteArray>{"loads", "counters", "loadsChanged", "clearLoads"};
    QTest::newRow("TaskListModel") << &FakeTaskListModel::staticMetaObject << &vul::gui::TaskListModel::staticMetaObject
                                   << QSet<QByteArray>{"calls", "changed", "setRows", "setRow"};
    QTest::newRow("BackupInfoModel") << &FakeBackupModel::staticMetaObject << &vul::gui::BackupModel::staticMetaObject
                                     << QSet<QByteArray>{"calls", "callsChanged", "setRows", "setBusy"};
    // This fake declares nothing but its enumeration, so no name is exempt and the row comes down
    // to comparing the keys and values of Type.
    QTest::newRow("UserRoles") << &FakeUserRole::staticMetaObject << &vul::gui::UserRole::staticMetaObject
                               << QSet<QByteArray>{};
}

void FakesTest::fakesMatchTheRealObjects() {
    QFETCH(const QMetaObject*, fake);
    QFETCH(const QMetaObject*, real);
    QFETCH(QSet<QByteArray>, testOnly);
    // One line per mismatch, so that a failure names them all.
    QCOMPARE(Mismatches(*fake, *real, testOnly).join(QLatin1Char('\n')), QString());
}

void FakesTest::aDriftIsReported() {
    // The expected order follows the passes of Mismatches: properties, methods, enumerations.
    // Among the methods moc lists signals first, so customScanStarted precedes refresh although it
    // is declared later. "changed" is exempted as in the AppInfoModel row above, and therefore
    // does not appear.
    QCOMPARE(Mismatches(DriftedAppInfoModel::staticMetaObject, vul::gui::AppInfoModel::staticMetaObject, {"changed"}),
             QStringList({
                 QStringLiteral("property dangerLevel: int in the fake, DangerLevel in the real object"),
                 QStringLiteral("property issues: not in the real object"),
                 QStringLiteral("signal void customScanStarted(int): not in the real object"),
                 QStringLiteral("method void refresh(): not in the real object"),
                 QStringLiteral("enumeration DangerLevel: OK=0 Warning=1 Critical=3 in the fake, "
                                "OK=0 Warning=1 Critical=2 in the real object"),
             }));
}

}  // namespace vul::gui::testing

#include "fakes_test.moc"
