// The compiled catalogues: every id of the .ts sources resolves in both languages, the two hold the
// same ids, the Russian texts are translations, plural forms follow each language's rules, and
// every id the QML documents name literally is in the catalogues.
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
        }
    }
    return messages;
}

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
        // Names of the product and its maker stay as they are; every other text is Russian.
        static const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
        for (const Message& m : m_ruMessages) {
            if (m.id.startsWith("Not-localized-") || m.id == "localized-application-name")
                continue;
            const QString ru = Translate(m_ru, m.id, m.numerus ? 5 : -1);
            QVERIFY2(ru.contains(cyrillic), qPrintable("not translated: " + m.id + " = " + ru));
            QVERIFY2(ru != Translate(m_en, m.id, m.numerus ? 5 : -1), qPrintable("same as English: " + m.id));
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
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "translations_qtest.moc"
