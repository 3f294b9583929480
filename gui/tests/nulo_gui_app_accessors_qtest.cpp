// The application object's accessors: the singleton holder, the tracer and locators, the language,
// and the service's locator and interfaces as every model reaches them.

#include <memory>
#include <string>

#include <QMetaType>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "platform/include/service/policy_provider.h"
#include "vul_common/startup_data.h"

using mivo_test::CountLines;
using mivo_test::FakeLink;
using mivo_test::TestGuiApp;
using vul::gui::NuloGuiApp;

// Drives the application object's accessors through the shared TestGuiApp instance, with a
// FakeLink playing the service. Each test gets a fresh link and an emptied tracer from init, and
// cleanup takes the product connection away again, so a test that needs a connection installs it
// with InstallConnection. What the service side offers is then changed through m_link, and the
// results are read through NuloGuiApp::GetInstance. The application object outlives the single
// test, so a test that takes references on it or drops its tracer puts them back itself.
class NuloGuiAppAccessorsTest : public QObject {
  Q_OBJECT

 private:
  std::shared_ptr<FakeLink> m_link;
  vul::loader::StartupData m_startupData;

  // The Qt part's product connection, driven by hand.
  vul::gui::ProductConnection* InstallConnection() {
    // The factory is made from m_link, so init must have created the link by now; tests go on
    // changing the service side through the same shared pointer.
    auto* connection = new vul::gui::ProductConnection(TestGuiApp::Instance().locator.get(), m_startupData,
                                                       mivo_test::MakeFakeFactory(m_link));
    // Nothing in this class deletes the connection. It is handed to the application object, and
    // cleanup replaces it with null after the test.
    TestGuiApp::Instance().SetProductConnection(connection);
    return connection;
  }

  // QFAIL and QCOMPARE return from the function they stand in, so a failure here leaves this
  // helper while the calling test goes on to its next line. An exception of an unrelated type is
  // not caught.
  template <class F>
  static void ExpectNoConnection(F call) {
    try {
      call();
      QFAIL("no exception");
    } catch (const oxa::RuntimeError& e) {
      QCOMPARE(oxa::text::Utf16ToUtf8(e.GetMessage()), std::string("No connection to product"));
      QCOMPARE(std::string(e.GetFile()), std::string("gui/nulo_gui"));
      // File and line are compared as fixed values and show that the exception comes from the
      // locator's own check.
      QCOMPARE(e.GetLine(), 285);
    }
  }

 private slots:
  void init() {
    m_link = std::make_shared<FakeLink>();
    TestGuiApp::Instance().tracer->Clear();
  }
  // Qt Test calls this after a failed test too, so an early return cannot leave a connection
  // behind for the tests that expect none.
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void theHolderKeepsItsFirstObject() {
    NuloGuiApp* first = NuloGuiApp::GetInstance().get();
    QVERIFY(first);
    // The addresses of the returned holder are compared: a null argument without the second one
    // neither replaces nor empties it.
    QCOMPARE(&NuloGuiApp::GetInstance(nullptr), &NuloGuiApp::GetInstance());
    QCOMPARE(NuloGuiApp::GetInstance(nullptr).get(), first);
    // Resetting to the object already held keeps it (it must not be owned twice).
    QCOMPARE(NuloGuiApp::GetInstance(first, true).get(), first);
  }

  void tracerLocatorAndLanguage() {
    TestGuiApp& app = TestGuiApp::Instance();
    QCOMPARE(vul::gui::GetTracer(), static_cast<oxa::ITracer*>(app.tracer.get()));
    QCOMPARE(app.GetTracer(), static_cast<oxa::ITracer*>(app.tracer.get()));
    QCOMPARE(app.GetServiceLocator(), static_cast<oxa::IServiceLocator*>(app.locator.get()));
    app.SetLanguage("ru");
    QCOMPARE(app.GetUiLanguage(), std::string("ru"));
    // A null QString has to come out as an empty string and not leave the "ru" set above.
    app.SetLanguage(QString());
    QCOMPARE(app.GetUiLanguage(), std::string());

    // Without the tracer, tracing through the GUI's tracer does nothing.
    app.DropTracer();
    QCOMPARE(vul::gui::GetTracer(), static_cast<oxa::ITracer*>(nullptr));
    OXA_TRACE(vul::gui::GetTracer(), oxa::traceLevelError, "dropped");
    app.RestoreTracer();
    QCOMPARE(CountLines("dropped"), 0);
  }

  void theEventMetaTypeIsRegistered() { QVERIFY(QMetaType::type("vul::Event") != QMetaType::UnknownType); }

  void objectIdentityAndCount() {
    TestGuiApp& app = TestGuiApp::Instance();
    const std::int32_t before = app.RefCount();
    void* out = nullptr;
    QCOMPARE(app.QueryInterface(0x84B5BC07u, &out), oxa::errInterfaceNotSupported);
    QCOMPARE(out, static_cast<void*>(nullptr));
    // Both ids answer with the same pointer, the IApplicationController part of the object, and
    // each success adds a reference: from 0 the count goes to 2, which the two Release calls undo.
    for (oxa::iid_t iid : {oxa::iidObject, app_core::loader::iidApplicationController}) {
      QCOMPARE(app.QueryInterface(iid, &out), oxa::sOk);
      QCOMPARE(out, static_cast<void*>(static_cast<app_core::loader::IApplicationController*>(&app)));
    }
    QCOMPARE(app.RefCount(), before + 2);
    app.Release();
    app.Release();
    // Reaching the count it started with (0) does not destroy the object: the holder owns it.
    QCOMPARE(app.RefCount(), before);
    QCOMPARE(app.Reserved(), oxa::errNotImplemented);
    QCOMPARE(app.Shutdown(), oxa::sOk);
    QCOMPARE(CountLines("Shutdown"), 1);
  }

  // The typed accessor fails at the same place as the locator one, so it does not get as far as
  // asking for an interface.
  void noProductConnectionMeansNoConnection() {
    ExpectNoConnection([] { NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); });
    ExpectNoConnection([] { NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IProductInfoProvider>(); });
  }

  void serviceAwayMeansNoConnection() {
    // The service goes down before the connection is made, so a connection object exists but has
    // no locator to give.
    m_link->SetServiceUp(false);
    InstallConnection();
    ExpectNoConnection([] { NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); });
  }

  void theRemoteLocatorIsTheCallersOwn() {
    vul::gui::ProductConnection* connection = InstallConnection();
    oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    QVERIFY(remoteSl);
    // The connection drops its link; the caller's reference keeps the locator usable.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    Q_UNUSED(connection);
    oxa::objptr_t<vul::IProductInfoProvider> provider;
    QCOMPARE(oxa::GetInterfaceFrom(remoteSl.get(), provider), oxa::sOk);
  }

  void aRemoteInterfaceByType() {
    InstallConnection();
    m_link->service.productInfo->role = 1;
    QVERIFY(NuloGuiApp::GetInstance()->GetRemoteServiceLocator());  // the link exists from here on
    // Counted once the link exists, so that references taken while making it are not mistaken for
    // the provider's.
    const std::uint32_t refs = m_link->service.productInfo->RefCount();
    {
      // The inner block ends the provider's life, and the count has to fall back to refs with it.
      oxa::objptr_t<vul::IProductInfoProvider> provider =
          NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IProductInfoProvider>();
      QVERIFY(provider);
      QCOMPARE(m_link->service.productInfo->RefCount(), refs + 1);
      std::uint32_t role = 0;
      QCOMPARE(provider->GetCurrentUserRole(role), oxa::sOk);
      QCOMPARE(role, 1u);
    }
    QCOMPARE(m_link->service.productInfo->RefCount(), refs);
    QCOMPARE(CountLines("Type* vul::gui::NuloGuiApp::GetRemoteInterfaceImpl(Type*) [with Type = "
                        "vul::IProductInfoProvider](...)"),
             1);
  }

  // The connection works here and just the interface is missing, so another exception type
  // arrives, with a result code and the header's place instead of the locator's.
  void anInterfaceTheServiceLacks() {
    InstallConnection();
    try {
      NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IPolicyManager>();
      QFAIL("no exception");
    } catch (const oxa::CheckResultFailedException& e) {
      QCOMPARE(e.GetCode(), oxa::errInterfaceNotSupported);
      QCOMPARE(oxa::text::Utf16ToUtf8(e.GetMessage()), std::string("Cannot get interface from the service"));
      QCOMPARE(std::string(e.GetFile()), std::string("gui/nulo_gui.h"));
      QCOMPARE(e.GetLine(), 78);
    }
  }
};

MIVO_GUI_TEST_MAIN(NuloGuiAppAccessorsTest)

#include "nulo_gui_app_accessors_qtest.moc"
