#pragma once

#include <QObject>

namespace vul::gui::testing {

// The fakes that the Quick tests put in place of the program's models and tool objects offer the
// documents what the real ones offer, under the same names and types: a document that used a
// property, signal, method or enumeration value that only the fake has would pass its tests and
// fail in the program.
class FakesTest : public QObject {
    Q_OBJECT

private slots:
    void fakesMatchTheRealObjects_data();
    void fakesMatchTheRealObjects();
    void aDriftIsReported();
};

}  // namespace vul::gui::testing
