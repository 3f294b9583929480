// The compiled catalogues: every id of the .ts sources resolves in both languages, the two hold the
// same ids, the Russian texts are translations with the same placeholders, plural forms follow each
// language's rules, and every id the QML documents and the C++ sources name is in the catalogues.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message {
    QString id;
    bool numerus = false;
    QStringList forms;  // the translation, or its plural forms
};

QList<Message> ReadCatalogue(const QString& path) {
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("message")) {
            Message m;
            m.id = xml.attributes().value("id").toString();
            m.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
            messages << m;
        } else if (xml.isStartElement() && !messages.isEmpty()
                   && (xml.name() == QLatin1String("numerusform")
                       || (xml.name() == QLatin1String("translation") && !messages.last().numerus))) {
            messages.last().forms << xml.readElementText();
        }
    }
    return messages;
}

// The placeholders of a text: %1 to %99 and %n, sorted.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder("%(\\d{1,2}|n)");
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured(0);
    found.sort();
    return found;
}

// Every id that the sources below `folder` name: as a literal argument of the id lookups, and
// (for the tables that hand ids to those lookups) every string literal that starts with a page
// word and a hyphen. Files under tests/, qtests/ and images/ are not the program's.
QStringList IdsInSources(const QString& folder, const QStringList& patterns, const QRegularExpression& id,
                         int* files) {
    QStringList found;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains("/tests/") || path.contains("/qtests/") || path.contains("/images/"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++*files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = id.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            QString name;
            for (int group = 1; group <= m.lastCapturedIndex() && name.isNull(); ++group)
                name = m.captured(group);
            found << QDir(folder).relativeFilePath(path) + ": " + name;
        }
    }
    return found;
}

// The page words of the program's text ids ("reports-Period:" is of the page word "reports").
const char* const kPageWords[] = {"reports", "appInfo", "app info", "info tab", "taskResult", "storage",
                                  "popup", "datetime", "button", "task-description", "localized",
                                  "Not-localized", "settings", "support", "tav", "header", "link",
                                  "radiobutton"};

QSet<QString> Ids(const QList<Message>& messages) {
    QSet<QString> ids;
    for (const Message& m : messages)
        ids << m.id;
    return ids;
}

QString Translate(const QTranslator& translator, const QString& id, int n = -1) {
    const QByteArray key = id.toUtf8();
    return translator.translate(nullptr, key.constData(), nullptr, n);
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private:
    QTranslator m_en;
    QTranslator m_ru;
    QList<Message> m_enMessages;
    QList<Message> m_ruMessages;

private slots:
    void initTestCase() {
        // The same call as the application's: language code and folder.
        QVERIFY(m_en.load("en", MIVO_QM_DIR "/"));
        QVERIFY(m_ru.load("ru", MIVO_QM_DIR "/"));
        m_enMessages = ReadCatalogue(MIVO_TS_DIR "/en.ts");
        m_ruMessages = ReadCatalogue(MIVO_TS_DIR "/ru.ts");
        QVERIFY(!m_enMessages.isEmpty());
    }

    void bothLanguagesHoldTheSameIds() {
        const QSet<QString> en = Ids(m_enMessages);
        const QSet<QString> ru = Ids(m_ruMessages);
        const QSet<QString> different = (en - ru) + (ru - en);
        QVERIFY2(en == ru, qPrintable("only in one catalogue: " + QStringList(different.begin(), different.end()).join(", ")));
        QCOMPARE(en.size(), m_enMessages.size());  // no id twice
    }

    void everyIdResolves() {
        for (const Message& m : m_enMessages) {
            const QString en = Translate(m_en, m.id, m.numerus ? 2 : -1);
            const QString ru = Translate(m_ru, m.id, m.numerus ? 2 : -1);
            QVERIFY2(!en.isEmpty(), qPrintable("no English text: " + m.id));
            QVERIFY2(!ru.isEmpty(), qPrintable("no Russian text: " + m.id));
            QVERIFY2(ru != m.id, qPrintable("Russian text is the id: " + m.id));
        }
    }

    void russianTextsAreTranslated() {
        // Names of the product, its maker and their consoles stay as they are; every other text with
        // words is Russian.
        static const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
        for (const Message& m : m_ruMessages) {
            if (m.id.startsWith("Not-localized-") || m.id == "localized-application-name"
                || m.id == "reports-Fleet Console")
                continue;
            const QString ru = Translate(m_ru, m.id, m.numerus ? 5 : -1);
            // Punctuation alone (a separator between two texts) is the same in both languages.
            static const QRegularExpression letter("\\p{L}");
            if (!ru.contains(letter) && !Translate(m_en, m.id, -1).contains(letter))
                continue;
            QVERIFY2(ru.contains(cyrillic), qPrintable("not translated: " + m.id + " = " + ru));
            QVERIFY2(ru != Translate(m_en, m.id, m.numerus ? 5 : -1), qPrintable("same as English: " + m.id));
        }
    }

    // A text the code fills with values keeps its placeholders in both languages (a lost one drops
    // the value and makes Qt warn on every fill), and each plural form shows its number.
    void placeholdersAgree() {
        QHash<QString, QStringList> russian;
        for (const Message& m : m_ruMessages)
            russian.insert(m.id, m.forms);
        for (const Message& m : m_enMessages) {
            const QStringList ru = russian.value(m.id);
            QVERIFY2(!m.forms.isEmpty() && !ru.isEmpty(), qPrintable("no text: " + m.id));
            const QStringList expected = Placeholders(m.forms.first());
            for (const QString& form : m.forms + ru) {
                QVERIFY2(Placeholders(form) == expected,
                         qPrintable(m.id + ": \"" + form + "\" has " + Placeholders(form).join(",") + ", not "
                                    + expected.join(",")));
                if (m.numerus)
                    QVERIFY2(form.contains("%n"), qPrintable(m.id + ": a plural form without %n: " + form));
            }
        }
    }

    // The texts the code fills, with the number of values it gives them.
    void filledTexts_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("values");
        QTest::newRow("last scan") << "appInfo-Last scan one" << 1;
        QTest::newRow("last update") << "appInfo-Last update one" << 1;
        QTest::newRow("running") << "appInfo-Running, started one" << 1;
        QTest::newRow("task not started") << "Task not started reason (two)" << 2;
        QTest::newRow("application name") << "localized-application-name" << 1;
    }
    void filledTexts() {
        QFETCH(QString, id);
        QFETCH(int, values);
        for (const QTranslator* translator : {&m_en, &m_ru}) {
            QString text = Translate(*translator, id);
            for (int i = 1; i <= values; ++i)
                text = text.arg(QString("<value %1>").arg(i));
            for (int i = 1; i <= values; ++i)
                QVERIFY2(text.contains(QString("<value %1>").arg(i)), qPrintable(id + ": " + text));
        }
    }

    void pluralForms_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("1 minute") << "task-description-minutes-ago" << 1 << "1 minute ago" << "1 минуту назад";
        QTest::newRow("3 minutes") << "task-description-minutes-ago" << 3 << "3 minutes ago" << "3 минуты назад";
        QTest::newRow("11 minutes") << "task-description-minutes-ago" << 11 << "11 minutes ago" << "11 минут назад";
        QTest::newRow("21 minutes") << "task-description-minutes-ago" << 21 << "21 minutes ago" << "21 минуту назад";
        QTest::newRow("1 hour") << "task-description-hours-ago" << 1 << "1 hour ago" << "1 час назад";
        QTest::newRow("23 hours") << "task-description-hours-ago" << 23 << "23 hours ago" << "23 часа назад";
        QTest::newRow("5 days") << "task-description-days-ago" << 5 << "5 days ago" << "5 дней назад";
        QTest::newRow("2 days") << "task-description-days-ago" << 2 << "2 days ago" << "2 дня назад";
        QTest::newRow("1 warning") << "appInfo-n warnings" << 1 << "\n1 warning" << "\n1 предупреждение";
        QTest::newRow("22 recommendations") << "appInfo-n recommendations" << 22 << "\n22 recommendations"
                                            << "\n22 рекомендации";
    }

    void pluralForms() {
        QFETCH(QString, id);
        QFETCH(int, count);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        // qtTrId replaces %n after the lookup.
        QCOMPARE(Translate(m_en, id, count).replace("%n", QString::number(count)), english);
        QCOMPARE(Translate(m_ru, id, count).replace("%n", QString::number(count)), russian);
    }

    void qmlIdsAreCovered() {
        const QSet<QString> known = Ids(m_enMessages);
        static const QRegularExpression call(
            "\\b(?:qsTrId|QT_TRID_NOOP)\\s*\\(\\s*(?:\"((?:[^\"\\\\]|\\\\.)*)\"|'((?:[^'\\\\]|\\\\.)*)')");
        QStringList missing;
        int files = 0;
        QDirIterator it(MIVO_QML_DIR, {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains("/tests/"))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = call.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                const QString id = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
                if (!known.contains(id))
                    missing << QDir(MIVO_QML_DIR).relativeFilePath(path) + ": " + id;
            }
        }
        if (files == 0)
            QSKIP("no QML documents");
        QVERIFY2(missing.isEmpty(), qPrintable("ids without translation:\n  " + missing.join("\n  ")));
    }

    void cppIdsAreCovered() {
        const QSet<QString> known = Ids(m_enMessages);
        QStringList words;
        for (const char* word : kPageWords)
            words << QRegularExpression::escape(QString::fromLatin1(word));
        // A literal id of qtTrId or QT_TRID_NOOP, or a string literal of a page word, a hyphen and
        // at least one more character.
        const QRegularExpression id(
            "\\b(?:qtTrId|QT_TRID_NOOP)\\s*\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"|\"((?:" + words.join("|")
            + ")-(?:[^\"\\\\]|\\\\.)+)\"");
        QStringList missing;
        int files = 0;
        int ids = 0;
        for (const char* folder : {"gui", "vul_utils"}) {
            const QStringList found =
                IdsInSources(MIVO_SOURCE_DIR "/" + QString::fromLatin1(folder), {"*.cpp", "*.h"}, id, &files);
            ids += found.size();
            for (const QString& entry : found) {
                const QString name = entry.mid(entry.indexOf(": ") + 2);
                if (!known.contains(name))
                    missing << QString::fromLatin1(folder) + "/" + entry;
            }
        }
        QVERIFY(files > 0);
        QVERIFY(ids > 0);
        QVERIFY2(missing.isEmpty(), qPrintable("ids without translation:\n  " + missing.join("\n  ")));
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "translations_qtest.moc"
