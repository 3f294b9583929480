/*
 * Defines the constructor, which hands the parent on to QObject.
 */
#include "gui/qml_property.h"

namespace vul::tools {

QmlProperty::QmlProperty(QObject* parent) : QObject(parent) {}

}  // namespace vul::tools
