/*
 * Looks texts up by id in a named language, loading each catalogue on first use and keeping it.
 */
#include "gui/qml/tests/catalogue_texts.h"

namespace vul::gui::testing {

QString CatalogueTexts::text(const QString& language, const QString& id) {
    auto found = m_catalogues.find(language);
    if (found == m_catalogues.end()) {
        auto catalogue = std::make_unique<QTranslator>();
        // A failed load is kept as a null entry, so later calls do not try again.
        if (!catalogue->load(language, QStringLiteral(MIVO_QM_DIR "/"))) catalogue.reset();
        found = m_catalogues.emplace(language, std::move(catalogue)).first;
    }
    if (!found->second) return id;
    const QString translated = found->second->translate(nullptr, id.toUtf8().constData());
    return translated.isEmpty() ? id : translated;
}

}  // namespace vul::gui::testing
