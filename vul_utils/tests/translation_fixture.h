#pragma once

// Test ground for the display texts: a Qt application object (translators need one), an in-memory
// translator of localization ids, and a recording tracer installed as the texts' tracer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

#include <string>
#include <vector>

#include "oxa/testing/recording_tracer.h"
#include "vul_utils/localized_text.h"

namespace vul_test {

// Translates the ids it holds; any other id stays untranslated (qtTrId then gives the id).
class MapTranslator : public QTranslator {
  public:
    void Add(const char* id, const QString& text) { m_texts.insert(QString::fromUtf8(id), text); }
    // Never empty, so that installing it reports success before any text is added.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        return m_texts.value(QString::fromUtf8(sourceText));
    }

  private:
    QHash<QString, QString> m_texts;
};

inline oxa::ITracer*& InstalledTracer()
{
    static oxa::ITracer* tracer = nullptr;
    return tracer;
}

inline oxa::ITracer* TestTracerSource() { return InstalledTracer(); }

class TranslationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "vul_utils_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            static QCoreApplication application(argc, argv);
    }

    void SetUp() override
    {
        InstalledTracer() = tracer_.get();
        vul::gui::SetLocalizedTextTracerSource(&TestTracerSource);
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator_));
    }

    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator_);
        vul::gui::SetLocalizedTextTracerSource(nullptr);
        InstalledTracer() = nullptr;
    }

    // Lines of exactly this level.
    std::vector<std::string> LinesAt(uint32_t level) const
    {
        std::vector<std::string> texts;
        for (const auto& line : tracer_->Lines())
            if (line.level == level)
                texts.push_back(line.text);
        return texts;
    }
    std::vector<std::string> Errors() const { return LinesAt(300); }

    MapTranslator translator_;
    oxa::objptr_t<oxa::testing::RecordingTracer> tracer_ = oxa::testing::RecordingTracer::Create();
};

}  // namespace vul_test
