// A row when the translations give an empty date format: the date line holds only its label.
#include <QtTest>
#include <ctime>

#include "gui/backup_manager/backup_row.h"
#include "gui/backup_manager/tests/id_translator.h"
#include "gui/common/tests/test_gui_app.h"

class BackupRowEmptyFormatTest : public QObject {
  Q_OBJECT

  // Installed before the first row is built: the texts are translated once per process.
  mivo_test::IdTranslator m_translator{mivo_test::StorageTexts(QString(""))};

 private slots:
  void initTestCase() { QVERIFY(QCoreApplication::installTranslator(&m_translator)); }

  void dateLineIsTheLabelAlone() {
    vul::BackupItemInfo item;
    item.id = 7;
    item.path = oxa::types::string16_t(u"/srv/x");
    item.dateAdded = 133444736000000000LL;
    item.size = 1;
    vul::gui::OneItemInfo row(item, 0);
    QCOMPARE(row.additionalInfo, QStringList({"Path: /srv/x", "Added: ", "Size: 1"}));
  }
};

MIVO_GUI_TEST_MAIN(BackupRowEmptyFormatTest)
#include "backup_row_empty_format_qtest.moc"
