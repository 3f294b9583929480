// The policy queries against an in-process policy provider and policy manager: no policy, a
// policy of each kind, answers that are not exactly 0, a missing interface and no connection.
#include <QtTest>

#include "gui/common/policy_queries.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/text.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
namespace policy = vul::gui::policy;

// Lets result_t travel through the test tables: addColumn and QFETCH pass values through Qt's
// meta-type system. The macro specializes a template, so it stands at global scope, ahead of the
// first use.
Q_DECLARE_METATYPE(result_t)

class PolicyQueriesTest : public QObject {
  Q_OBJECT

 private:
  // Left at its defaults, since the map client ignores the address it is given.
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakePolicyProvider> m_provider;
  oxa::objptr_t<mivo_test::FakePolicyManager> m_manager;

  void Connect() {
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        TestGuiApp::Instance().locator.get(), m_startupData, mivo_test::MakeMapClientFactory(m_remoteSl)));
  }

 private slots:
  // Fresh fakes for every row, so call counters start at 0 and no scripted answer carries over.
  // The tracer is cleared last because creating the connection writes trace lines too, and the
  // tests count lines exactly.
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_provider = mivo_test::FakePolicyProvider::Create();
    m_manager = mivo_test::FakePolicyManager::Create();
    m_remoteSl->Register<vul::IPolicyProvider>(m_provider.get());
    m_remoteSl->Register<vul::IPolicyManager>(m_manager.get());
    Connect();
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    // With the connection gone and the map emptied, the fixture's own pointers should hold the
    // only references. A query that kept an interface would leave a count of 2 here.
    m_remoteSl->Clear();
    // Every call released what it took.
    QCOMPARE(m_provider->RefCount(), 1u);
    QCOMPARE(m_manager->RefCount(), 1u);
  }

  // A reported type of 0 stands both for no policy and for a policy of type 0, so the rows check
  // underPolicy separately to tell the two apart.
  void policyAnswers_data() {
    QTest::addColumn<result_t>("answer");
    QTest::addColumn<int>("policyType");
    QTest::addColumn<bool>("underPolicy");
    QTest::addColumn<int>("reportedType");
    QTest::newRow("no policy (1)") << OXA_RESULT(1) << 0 << false << 0;
    QTest::newRow("a policy of type 0") << oxa::sOk << 0 << true << 0;
    QTest::newRow("a policy of type 1") << oxa::sOk << 1 << true << 1;
    QTest::newRow("a policy of type 7") << oxa::sOk << 7 << true << 7;
    // The high bit is clear, so this counts as success, yet only an answer of exactly 0 means a
    // policy. The fake still writes type 5 into the record, and the query must report 0.
    QTest::newRow("a success code with a type") << OXA_RESULT(0x2d280003u) << 5 << false << 0;
    // The record comes back holding 3 here as well; the failing answer must keep it from being
    // reported.
    QTest::newRow("a failing call") << OXA_RESULT(0x8000004bu) << 3 << false << 0;
  }
  void policyAnswers() {
    QFETCH(result_t, answer);
    QFETCH(int, policyType);
    QFETCH(bool, underPolicy);
    QFETCH(int, reportedType);
    m_manager->answer = answer;
    m_manager->policyType = policyType;
    QCOMPARE(policy::IsUnderPolicy(), underPolicy);
    QCOMPARE(m_manager->receivedType, 0);  // a default record goes to the service
    QCOMPARE(policy::IsTAVUnderPolicy(), underPolicy);
    QCOMPARE(policy::GetPolicyType(), reportedType);
    // One call for each of the three queries, the TAV one reaching the manager through
    // IsUnderPolicy. No answer is cached between them.
    QCOMPARE(m_manager->calls.load(), 3);
    QCOMPARE(CountLines("bool vul::gui::policy::IsUnderPolicy()()"), 2);  // once of its own, once for TAV
    QCOMPARE(CountLines("bool vul::gui::policy::IsTAVUnderPolicy()()"), 1);
    QCOMPARE(CountLines("vul::VulPolicy::PolicyType vul::gui::policy::GetPolicyType()()"), 1);
    // The interface is looked up again for every query, not kept from the first.
    QCOMPARE(CountLines("[with Type = vul::IPolicyManager]"), 3);
  }

  void taskManagementRights_data() {
    QTest::addColumn<result_t>("answer");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("expectedLocal");
    QTest::addColumn<bool>("expectedGroup");
    QTest::newRow("both") << oxa::sOk << true << true << true << true;
    QTest::newRow("local only") << oxa::sOk << true << false << true << false;
    QTest::newRow("none") << oxa::sOk << false << false << false << false;
    // A failing answer passes through; the caller's preset flags stay.
    QTest::newRow("failure") << OXA_RESULT(0xad280003u) << false << false << true << true;
  }
  void taskManagementRights() {
    QFETCH(result_t, answer);
    QFETCH(bool, local);
    QFETCH(bool, group);
    QFETCH(bool, expectedLocal);
    QFETCH(bool, expectedGroup);
    m_provider->answer = answer;
    m_provider->allowLocal = local;
    m_provider->allowGroup = group;
    // Both start true, so each row proves something: "none" must turn them to false, while
    // "failure" must leave them true although the fake holds false for both.
    bool allowLocal = true, allowGroup = true;
    QCOMPARE(policy::IsUserManageTasksAllowed(allowLocal, allowGroup), answer);
    QCOMPARE(allowLocal, expectedLocal);
    QCOMPARE(allowGroup, expectedGroup);
    QCOMPARE(CountLines("result_t vul::gui::policy::IsUserManageTasksAllowed(bool&, bool&)(..., ...)"), 1);
  }

  // The connection stays up but its locator is empty. The rights query reports this as a result
  // code and leaves the flags alone, while the three policy queries throw.
  void withoutTheInterfaces() {
    m_remoteSl->Clear();
    bool allowLocal = true, allowGroup = false;
    QCOMPARE(policy::IsUserManageTasksAllowed(allowLocal, allowGroup), OXA_RESULT(0x8000004bu));
    QVERIFY(allowLocal && !allowGroup);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three would have different types and could not share one initializer list.
    for (auto query : {+[] { policy::IsUnderPolicy(); }, +[] { policy::IsTAVUnderPolicy(); },
                       +[] { policy::GetPolicyType(); }}) {
      try {
        query();
        QFAIL("no exception");
      } catch (const oxa::CheckResultFailedException& e) {
        QCOMPARE(QString::fromStdString(oxa::text::Utf16ToUtf8(e.GetMessage())),
                 QString("Cannot get interface from the service"));
      }
    }
    QCOMPARE(m_manager->calls.load(), 0);
  }

  // The rights query returns the same code as for a missing interface, so its callers cannot tell
  // the two cases apart. The policy queries do distinguish them, by exception type and message.
  void withoutAConnection() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    // Drops the lines left from removing the connection, as the exact count below must cover the
    // rights query alone.
    TestGuiApp::Instance().tracer->Clear();
    bool allowLocal = false, allowGroup = true;
    QCOMPARE(policy::IsUserManageTasksAllowed(allowLocal, allowGroup), OXA_RESULT(0x8000004bu));
    QVERIFY(!allowLocal && allowGroup);
    // Its entry line and the accessor's, nothing else.
    const std::vector<std::string> lines = TestGuiApp::Instance().tracer->Texts();
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(CountLines("[with Type = vul::IPolicyProvider]"), 1);
    for (auto query : {+[] { policy::IsUnderPolicy(); }, +[] { policy::IsTAVUnderPolicy(); },
                       +[] { policy::GetPolicyType(); }}) {
      try {
        query();
        QFAIL("no exception");
      } catch (const oxa::RuntimeError& e) {
        QCOMPARE(QString::fromStdString(oxa::text::Utf16ToUtf8(e.GetMessage())),
                 QString("No connection to product"));
      }
    }
    // Both fakes are still registered in the map, so zero calls shows that the queries stopped
    // before reaching any service.
    QCOMPARE(m_provider->calls.load(), 0);
    QCOMPARE(m_manager->calls.load(), 0);
  }
};

MIVO_GUI_TEST_MAIN(PolicyQueriesTest)

#include "policy_queries_qtest.moc"
