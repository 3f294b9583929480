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

}  // namespace
