// mivo-gui: the desktop user interface of the protection product.
#include <iostream>

#include "gui/program_entry.h"
#include "gui/qml/qml_resources.h"

int main(int argc, char** argv) {
  // The documents are compiled into a static library: they are registered before anything loads one.
  vul::gui::InitQmlResources();
  return vul::gui::RunProgram(argc, argv, vul::gui::ProgramPaths(), std::cout, std::cerr);
}
