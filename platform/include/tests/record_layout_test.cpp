// The records handed across the seam keep their byte layout, presence flags included.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/include/app_core/application_controller.h"
#include "platform/include/app_core/application_loader.h"
#include "platform/include/app_core/groot_provider.h"
#include "platform/include/app_core/infrastructure_loader.h"
#include "platform/include/app_core/legacy_framework_config.h"
#include "platform/include/app_core/service_manager_config.h"
#include "platform/include/localization/tr_message.h"
#include "platform/include/oxa/object_factory.h"
#include "platform/include/oxa/transport.h"

namespace {

// Copies one raw byte out of a record, so a test can see where a flag lies without going through
// the member. The offset is not checked against the record's size, so it must lie inside the
// record.
unsigned char ByteAt(const void* record, std::size_t offset) {
  unsigned char byte;
  std::memcpy(&byte, static_cast<const unsigned char*>(record) + offset, 1);
  return byte;
}

TEST(RecordLayout, TrMessagePresenceFlagsSitAtBytes48And96) {
  vul::TrMessage empty;
  EXPECT_EQ(ByteAt(&empty, 48), 0);
  EXPECT_EQ(ByteAt(&empty, 96), 0);

  vul::TrMessage text = vul::TrMessage::FromText("argument");
  EXPECT_EQ(ByteAt(&text, 48), 1);
  EXPECT_EQ(ByteAt(&text, 96), 0);

  // The id is fetched by memcpy at offset 56, past the text's flag at 48, because reading it
  // through a cast pointer would break the aliasing rules. Moving a field or changing its size
  // shifts these numbers.
  vul::TrMessage composite = vul::TrMessage::FromId(7);
  EXPECT_EQ(ByteAt(&composite, 48), 0);
  EXPECT_EQ(ByteAt(&composite, 96), 1);
  std::uint32_t id;
  std::memcpy(&id, reinterpret_cast<const unsigned char*>(&composite) + 56, sizeof id);
  EXPECT_EQ(id, 7u);
}

// Builds three levels: id 1 holds id 2, which holds the text "deep". Each ASSERT comes before the
// access that relies on it, since dereferencing an empty optional or indexing an empty list would
// be undefined.
TEST(RecordLayout, TrMessageCopiesAndMovesNestedLists) {
  oxa::types::vector_t<vul::TrMessage> inner;
  inner.push_back(vul::TrMessage::FromText("deep"));
  oxa::types::vector_t<vul::TrMessage> outer;
  outer.push_back(vul::TrMessage::FromId(2, inner));
  vul::TrMessage message = vul::TrMessage::FromId(1, outer);

  vul::TrMessage copy = message;
  ASSERT_TRUE(copy.composite);
  ASSERT_EQ(copy.composite->arguments.size(), 1u);
  const vul::TrMessage& level2 = copy.composite->arguments.at(0);
  ASSERT_TRUE(level2.composite);
  EXPECT_EQ(level2.composite->id, 2u);
  ASSERT_EQ(level2.composite->arguments.size(), 1u);
  EXPECT_EQ(level2.composite->arguments.at(0).text.value(), "deep");
  // The copy is deep: the original's texts are its own.
  EXPECT_NE(level2.composite->arguments.at(0).text->data(),
            message.composite->arguments.at(0).composite->arguments.at(0).text->data());

  // From here only moved is examined. level2 refers into the list that copy owned, so it must not
  // be used past this line.
  vul::TrMessage moved = std::move(copy);
  ASSERT_TRUE(moved.composite);
  EXPECT_EQ(moved.composite->arguments.size(), 1u);
}

TEST(RecordLayout, ServiceManagerConfigDefaults) {
  app_core::loader::ServiceManagerConfig config;
  EXPECT_EQ(config.reserved96, 1);
  EXPECT_EQ(config.flags, 3u);
  EXPECT_TRUE(config.saveSettings);
  EXPECT_TRUE(config.saveData);
  EXPECT_EQ(config.manifests.size(), 0u);
  EXPECT_EQ(config.servicesModulePath.size(), 0u);
  EXPECT_EQ(config.servicesModulePath.allocator_handle().get(), nullptr);
  // These two flags are read as raw bytes, so a shift in the layout shows even when the member
  // checks above still pass.
  EXPECT_EQ(ByteAt(&config, 352), 1);
  EXPECT_EQ(ByteAt(&config, 408), 1);
}

TEST(RecordLayout, LegacyFrameworkConfigGroupFlagIsByte256) {
  app_core::loader::LegacyFrameworkConfig config;
  EXPECT_EQ(ByteAt(&config, 256), 0);
  // Filling the optional turns byte 256 from 0 to 1, which ties that offset to this member's
  // presence flag.
  config.extra.emplace();
  EXPECT_EQ(ByteAt(&config, 256), 1);
}

}  // namespace

// Every declaration compiles on its own.
#include "platform/include/oxa/remoting.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/product_info_provider.h"

namespace {

TEST(RecordLayout, ConnectionSettingsStartZeroed) {
  oxa::remoting::ConnectionSettings settings;
  // The offset is streamed into the failure message because the five probes share one line.
  for (std::size_t offset : {0, 4, 8, 12, 16}) EXPECT_EQ(ByteAt(&settings, offset), 0) << offset;
  EXPECT_EQ(settings.address.size(), 0u);
  EXPECT_EQ(oxa::remoting::ConnectionSettings::serid, 0xBDE88FDAu);
}

}  // namespace
