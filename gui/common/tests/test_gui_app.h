// The application object as the tests of the GUI use it: it builds the one QApplication of the test
// process and holds a recording tracer and a local locator (allocator and tracer) in place of the
// framework services that the run sequence would take from the host library.
#pragma once

#include <QString>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/nulo_gui_app.h"
#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "vul_common/startup_data.h"

namespace mivo_test {

class TestGuiApp : public vul::gui::NuloGuiApp {
 public:
  TestGuiApp(const vul::loader::StartupData& startupData, int* argc, char** argv)
      : vul::gui::NuloGuiApp(startupData, argc, argv),
        tracer(oxa::testing::RecordingTracer::Create()),
        allocator(oxa::testing::CountingAllocator::Create()),
        locator(oxa::testing::MapServiceLocator::Create()) {
    locator->Register<oxa::IAllocator>(allocator.get());
    locator->Register<oxa::ITracer>(tracer.get());
    m_tracer.reset(tracer.get());
    m_sl.reset(locator.get());
  }
  ~TestGuiApp() override { SetProductConnection(nullptr); }

  result_t Run(app_core::loader::IApplicationInfrastructureLoader*,
               app_core::loader::IApplicationStateReporter*) override {
    return oxa::errNotImplemented;
  }

  static TestGuiApp& Instance() { return static_cast<TestGuiApp&>(*GetInstance()); }

  // Takes over the connection (deleting a previous one), as the Qt part would hold it.
  void SetProductConnection(vul::gui::ProductConnection* connection) {
    delete m_productConnection;
    m_productConnection = connection;
  }
  void SetLanguage(const QString& language) { m_language = language; }
  void DropTracer() { m_tracer = nullptr; }
  void RestoreTracer() { m_tracer.reset(tracer.get()); }
  std::int32_t RefCount() const { return m_refCount.load(); }

  oxa::objptr_t<oxa::testing::RecordingTracer> tracer;
  oxa::objptr_t<oxa::testing::CountingAllocator> allocator;
  oxa::objptr_t<oxa::testing::MapServiceLocator> locator;
};

// Lines of the GUI's tracer that contain text.
inline int CountLines(const std::string& text) {
  int count = 0;
  for (const std::string& line : TestGuiApp::Instance().tracer->Texts())
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace mivo_test

// main() of a GUI test: the application object exists for the whole run, as in the program.
// Qt's offscreen platform never frees its screen; full stacks let the suppression find its frames.
#define MIVO_GUI_TEST_MAIN(TestClass)                                            \
  extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; } \
  extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; } \
  int main(int argc, char** argv) {                                             \
    vul::loader::StartupData startupData;                                       \
    startupData.controlSocketPath = "/nonexistent/test-control-socket";         \
    vul::gui::NuloGuiApp::GetInstance(new mivo_test::TestGuiApp(startupData, &argc, argv)); \
    int result = 0;                                                             \
    {                                                                           \
      TestClass test;                                                           \
      result = QTest::qExec(&test, argc, argv);                                 \
    }                                                                           \
    vul::gui::NuloGuiApp::GetInstance(nullptr, true);                           \
    return result;                                                              \
  }
