#pragma once
// The program's own catalogues for the Quick tests, which run without a translator: a document can
// be laid out with the texts a language really shows (`catalogues.text("ru", id)`).

#include <QObject>
#include <QString>
#include <QTranslator>

#include <map>
#include <memory>

namespace vul::gui::testing {

class CatalogueTexts : public QObject {
    Q_OBJECT

public:
    // The text of the id in the language's compiled catalogue; the id itself when there is none.
    Q_INVOKABLE QString text(const QString& language, const QString& id);

private:
    std::map<QString, std::unique_ptr<QTranslator>> m_catalogues;
};

}  // namespace vul::gui::testing
