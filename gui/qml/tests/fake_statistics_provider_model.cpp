/*
 * Fills numbered rows from a counter list kept at file level, so a test can set it through one
 * instance and the panel's own instance reads it. Choosing a component loads at once and logs the
 * load, while setCounters leaves the rows as they are until the next load.
 */
#include "gui/qml/tests/fake_statistics_provider_model.h"

namespace vul::gui::testing {

namespace {
QStringList g_loads;
QVariantList g_counters;
}  // namespace

void FakeStatisticsProviderModel::setComponentId(StatisticID id) {
    m_componentId = id;
    // The rows are loaded before the signal, so its handlers see the new ones; setting the same id
    // again loads and logs again.
    loadStatistics();
    emit componentIdChanged(id);
}

QStringList FakeStatisticsProviderModel::loads() const { return g_loads; }

QVariantList FakeStatisticsProviderModel::counters() const { return g_counters; }

void FakeStatisticsProviderModel::setCounters(const QVariantList& values) {
    g_counters = values;
    emit loadsChanged();
}

void FakeStatisticsProviderModel::clearLoads() {
    g_loads.clear();
    emit loadsChanged();
}

void FakeStatisticsProviderModel::loadStatistics() {
    // UNDEFINED is not logged and keeps the rows of the last load.
    if (m_componentId != OAS && m_componentId != ODS) return;
    g_loads.append(m_componentId == OAS ? QStringLiteral("OAS") : QStringLiteral("ODS"));
    beginResetModel();
    m_values.clear();
    // With counters 5 and 2, rows 0 and 1 take them and rows 2 to 10 read 0.
    for (int i = 0; i <= SkippedObjects; ++i)
        m_values.append(i < g_counters.size() ? g_counters.at(i).toULongLong() : 0);
    endResetModel();
    emit loadsChanged();
}

int FakeStatisticsProviderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_values.size();
}

QVariant FakeStatisticsProviderModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    if (role == statName) return QStringLiteral("label %1").arg(index.row());
    if (role == statValue) return m_values.at(index.row());
    return QVariant();
}

QHash<int, QByteArray> FakeStatisticsProviderModel::roleNames() const {
    return {{statName, "statName"}, {statValue, "statValue"}};
}

}  // namespace vul::gui::testing
