/*
 * Checks the permission rows and the driver list, first as plain rules and then on pages built
 * over a test model. A permission row turns a status into a request button, a button that opens
 * the system settings, or a pill, and the test follows clicks through the fake transports and back
 * into the row. The driver page is checked for the order of its rows and for the text and colour
 * made from each descriptor.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Settings/DriverSettings.h"
#include "ZorFeatures/Settings/PermissionSettings.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using R = ConnectionRequirement;
using S = PermissionStatus;
using Action = PermissionRow::Action;

DeviceModel namedModel(const QString& name) {
  DeviceModel model;
  model.name = name;
  return model;
}

TEST(PermissionRowRules, StatusAndAction) {
  // Only one status has been read; a requirement missing from the map must count as undetermined
  // and not as denied.
  const std::map<R, S> read{{R::inputMonitoring, S::denied}};
  EXPECT_EQ(PermissionRow::status(read, R::inputMonitoring), S::denied);
  // Not read yet: not determined.
  EXPECT_EQ(PermissionRow::status(read, R::bluetooth), S::notDetermined);

  // Only a granted permission leaves nothing to do. A denied one leads to the system settings, and
  // the remaining two statuses lead to a request.
  const std::pair<S, Action> cases[] = {{S::granted, Action::none},
                                        {S::denied, Action::openSystemSettings},
                                        {S::notDetermined, Action::request},
                                        {S::notApplicable, Action::request}};
  for (const auto& [status, action] : cases) EXPECT_EQ(PermissionRow::action(status), action) << int(status);
}

TEST(PermissionSettings, RowsFollowTheManagersAnswers) {
  test::ModelHarness h;
  auto& transports = *h.devices.transports;
  // Sets the status the fake will give once each permission has been requested; until then both
  // are undetermined.
  transports.afterRequest[R::inputMonitoring] = S::granted;
  transports.afterRequest[R::bluetooth] = S::denied;
  PermissionSettings page(h.model);
  PermissionRow* input = page.row(R::inputMonitoring);
  PermissionRow* bluetooth = page.row(R::bluetooth);
  ASSERT_NE(input, nullptr);
  ASSERT_NE(bluetooth, nullptr);
  // A connected device is a requirement too, but not a permission, so it has no row and the lookup
  // returns null.
  EXPECT_EQ(page.row(R::deviceConnected), nullptr);

  // Before anything is read both offer a request.
  ASSERT_NE(input->button(), nullptr);
  EXPECT_EQ(input->button()->text(), u"Request"_s);
  EXPECT_EQ(input->grantedPill(), nullptr);

  input->button()->click();
  bluetooth->button()->click();
  // The answers arrive asynchronously, so the rows are read only after the pending work has run.
  h.devices.settle();
  EXPECT_EQ(transports.accessRequests, (std::vector<R>{R::inputMonitoring, R::bluetooth}));
  // A row swaps its button for a pill when access is granted, so button() is asked again after
  // each change and no earlier pointer is kept.
  EXPECT_EQ(input->button(), nullptr);
  ASSERT_NE(input->grantedPill(), nullptr);
  EXPECT_EQ(input->grantedPill()->text(), u"Allowed"_s);
  ASSERT_NE(bluetooth->button(), nullptr);
  EXPECT_EQ(bluetooth->button()->text(), u"Open System Settings"_s);

  // A denied permission only opens the desktop's settings; it never asks again.
  bluetooth->button()->click();
  h.devices.settle();
  EXPECT_EQ(h.services.settingsOpened, std::vector<R>{R::bluetooth});
  // Still the two requests from the first clicks, so the click on the denied row did not ask
  // again.
  EXPECT_EQ(transports.accessRequests.size(), 2u);
}

TEST(DriverSettings, EveryDriverInRegistryOrderWithItsCoverage) {
  DriverDescriptor generic = test::FakeDriver::descriptorFor(u"logitech.hidpp"_s);
  generic.displayName = u"Logitech HID++"_s;
  generic.protocolName = u"HID++ 2.0"_s;
  generic.manufacturer = u"Logitech"_s;
  generic.isGeneric = true;
  generic.maturity = DriverMaturity::validated;
  // A generic driver covers any compatible device, so this name must not appear in its coverage
  // text.
  generic.supportedModels = {namedModel(u"Ignored"_s)};
  DriverDescriptor listed = test::FakeDriver::descriptorFor(u"sony.mdr"_s);
  listed.displayName = u"Sony headphones"_s;
  listed.protocolName = u"MDR v2"_s;
  listed.maturity = DriverMaturity::identificationOnly;
  listed.supportedModels = {namedModel(u"WH-1000XM5"_s), namedModel(u"WF-1000XM4"_s)};

  // The generic text is built from the protocol and the manufacturer, the other from the protocol
  // and its model names in the given order.
  EXPECT_EQ(DriverSettings::coverage(generic), u"HID++ 2.0 · any compatible Logitech device"_s);
  EXPECT_EQ(DriverSettings::coverage(listed), u"MDR v2 · WH-1000XM5, WF-1000XM4"_s);
  EXPECT_EQ(DriverSettings::maturityColor(DriverMaturity::validated), Zor::success);
  EXPECT_EQ(DriverSettings::maturityColor(DriverMaturity::experimental), Zor::secondary);

  // The rows must come out in the order in which the drivers are handed over here.
  test::ModelHarness h(
      {std::make_shared<test::FakeDriver>(generic), std::make_shared<test::FakeDriver>(listed)});
  DriverSettings page(h.model);
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_EQ(page.rows()[0].identifier, u"logitech.hidpp"_s);
  EXPECT_EQ(page.rows()[0].maturity->text(), u"Validated"_s);
  EXPECT_EQ(page.rows()[1].name->text(), u"Sony headphones"_s);
  EXPECT_EQ(page.rows()[1].maturity->text(), u"Identification only"_s);
  // Identification only shares the quiet colour of experimental; validated is the one that stands
  // out.
  EXPECT_EQ(page.rows()[1].maturity->color(), Zor::secondary);
  EXPECT_EQ(page.rows()[1].coverage->text(), u"MDR v2 · WH-1000XM5, WF-1000XM4"_s);
}

}  // namespace
}  // namespace zor
