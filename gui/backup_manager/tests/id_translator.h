// A translator that answers fixed texts for localization ids, as a compiled catalogue would.
#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

namespace mivo_test {

class IdTranslator : public QTranslator {
 public:
  explicit IdTranslator(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
  bool isEmpty() const override { return false; }
  QString translate(const char*, const char* sourceText, const char* = nullptr, int = -1) const override {
    const auto found = m_texts.constFind(QString::fromUtf8(sourceText));
    // An empty but not null text is a translation of its own (an empty one).
    return found == m_texts.constEnd() ? QString() : (found->isNull() ? QString("") : *found);
  }

 private:
  QHash<QString, QString> m_texts;
};

// The storage page's labels and date formats.
inline QHash<QString, QString> StorageTexts(const QString& minuteFormat = "%Y-%m-%d %H:%M") {
  return {
      {"storage-Path:", "Path: "},
      {"storage-Date added:", "Added: "},
      {"storage-Will be removed on: ", "Removed on: "},
      {"storage-File size:", "Size: "},
      {"storage-Invalid path", "Invalid path"},
      {"datetime-format-min", minuteFormat},
      {"datetime-format-day", "%Y-%m-%d"},
  };
}

}  // namespace mivo_test
