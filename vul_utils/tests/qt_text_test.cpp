#include "vul_utils/qt_text.h"

#include <gtest/gtest.h>

#include <clocale>

#include "oxa/testing/scoped_locale.h"

namespace {

TEST(Utf16ToQString, KeepsTheTextInEveryLocale)
{
    const char16_t text[] = u"Проверка \u00e9 \U0001F600 end";
    for (const char* locale : {"C", "en_US.UTF-8", "ru_RU.UTF-8"}) {
        oxa::testing::ScopedLocale scoped(locale);
        const QString result = vul::tools::Utf16ToQString(oxa::types::string16_t(text));
        EXPECT_EQ(QString::fromUtf16(text), result) << locale;
    }
}

TEST(Utf16ToQString, EmptyAndLongTexts)
{
    EXPECT_TRUE(vul::tools::Utf16ToQString(oxa::types::string16_t()).isEmpty());
    const std::u16string longText(1000, u'я');
    EXPECT_EQ(QString(1000, QChar(u'я')), vul::tools::Utf16ToQString(oxa::types::string16_t(longText.c_str())));
}

// A byte-order mark is no instruction: the units after a leading U+FFFE stay as they are (swapped,
// "Ab" would read as two CJK characters), and a leading U+FEFF goes as in the text's UTF-8 form.
TEST(Utf16ToQString, ByteOrderMarksSwapNothing)
{
    const char16_t reversed[] = {0xFFFE, u'A', u'b', 0};
    EXPECT_EQ(QString::fromUtf8("\xEF\xBF\xBE" "Ab"), vul::tools::Utf16ToQString(oxa::types::string16_t(reversed)));
    const char16_t mark[] = {0xFEFF, u'A', u'b', 0};
    EXPECT_EQ(QString("Ab"), vul::tools::Utf16ToQString(oxa::types::string16_t(mark)));
    const char16_t onlyMark[] = {0xFEFF, 0};
    EXPECT_TRUE(vul::tools::Utf16ToQString(oxa::types::string16_t(onlyMark)).isEmpty());
}

}  // namespace
