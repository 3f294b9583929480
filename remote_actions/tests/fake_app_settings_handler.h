// An application-settings handler in the test's own process: it keeps what it was sent and answers
// with the code and messages the test scripts.
#pragma once

#include <optional>
#include <vector>

#include "oxa/testing/test_object.h"
#include "platform/include/service/app_settings_handler.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"

namespace mivo_test {

class FakeAppSettingsHandler : public oxa::testing::TestObject<vul::IAppSettingsHandler> {
 public:
  result_t GetAppSettings(oxa::any_struct_t&) override { return oxa::errNotImplemented; }
  result_t SetAppSettings(const vul::settings::SettingsChangeList& changes,
                          oxa::types::vector_t<vul::TrMessage>& messages,
                          const vul::SetAppSettingsOptions& options) override {
    ++calls;
    lastChanges = changes;
    lastOptions = options;
    messagesWereEmpty = messages.empty();
    for (const vul::TrMessage& message : answerMessages) messages.push_back(message);
    return answer;
  }

  int calls = 0;
  result_t answer = oxa::sOk;
  std::vector<vul::TrMessage> answerMessages;
  std::optional<vul::settings::SettingsChangeList> lastChanges;
  std::optional<vul::SetAppSettingsOptions> lastOptions;
  bool messagesWereEmpty = false;
};

}  // namespace mivo_test
