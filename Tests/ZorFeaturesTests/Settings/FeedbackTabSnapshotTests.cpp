// Renders of the feedback tab in each of its states, in every look, written to
// <build>/Snapshots/FeedbackTab/…, at the settings window's size.

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Settings/FeedbackTab.h"
#include "ZorFeaturesTests/Settings/FeedbackFormServer.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using State = FeedbackFormSection::SendState;

constexpr QSize tabSize{620, 900};

// Keeps one local server and one model for a whole test, while make() builds a fresh tab over them
// for each render. The links go into the model in the constructor because a tab has a form only if
// the model already carries a feedback form when it is built.
struct Scene {
  explicit Scene(int status) : server(status) { harness.model.setCommunity(server.links()); }

  // A review with four stars, a message and the details opened; sent when `send` is true and waited
  // for unless the server holds it.
  std::unique_ptr<FeedbackTab> make(bool send, bool details = false) {
    auto tab = std::make_unique<FeedbackTab>(harness.model);
    tab->resize(tabSize);
    auto* form = tab->form();
    // The session has to be the server's own before send() runs, since it is the one set up to
    // bypass any proxy on the way to 127.0.0.1.
    form->setSession(&server.session);
    form->setKind(FeedbackSubmission::Kind::review);
    form->stars()->setRating(4);
    form->messageEditor()->setPlainText(u"Smooth scrolling made my old mouse feel new. Thanks!"_s);
    form->contactField()->setText(u"me@example.org"_s);
    if (details) form->detailsDisclosure()->click();
    if (send) {
      form->send();
      // Ends on an answer or on a request parked at the server. Without the second condition a
      // held server would cost the full 10 seconds, as the state then stays at sending. An unheld
      // server empties its waiting list in the same handler that fills it, so there the state ends
      // the wait.
      test::runUntil([&] { return form->state() != State::sending || server.waiting() > 0; }, 10000);
    }
    return tab;
  }

  test::FeedbackFormServer server;
  test::ModelHarness harness;
};

void expectState(QWidget& widget, State state) {
  // The cast is unchecked and holds only because make() builds the widget as a FeedbackTab.
  EXPECT_EQ(static_cast<FeedbackTab&>(widget).form()->state(), state);
}

TEST(FeedbackTabSnapshot, Idle) {
  Scene scene(200);
  test::forEveryLook(
      u"FeedbackTab/idle"_s, [&] { return scene.make(false, true); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        expectState(widget, State::idle);
        // A point close to the corner, clear of the sections, shows whether the tab paints the
        // look's own canvas colour.
        EXPECT_TRUE(test::near(test::pixel(image, {6, 6}), look.color(Zor::canvas)));
      });
}

TEST(FeedbackTabSnapshot, Sending) {
  Scene scene(200);
  // Must come before the first send, or the answer would arrive and move the form out of sending
  // before the render.
  scene.server.hold();
  test::forEveryLook(
      u"FeedbackTab/sending"_s, [&] { return scene.make(true); },
      [](const test::Look&, QWidget& widget, const QImage&) { expectState(widget, State::sending); });
  // Requests whose sockets are already gone are skipped here, so tabs destroyed earlier do no
  // harm.
  scene.server.release();
}

TEST(FeedbackTabSnapshot, Sent) {
  Scene scene(200);
  test::forEveryLook(
      u"FeedbackTab/sent"_s, [&] { return scene.make(true); },
      [](const test::Look&, QWidget& widget, const QImage&) { expectState(widget, State::sent); });
}

TEST(FeedbackTabSnapshot, Rejected) {
  // A 403 is a complete HTTP answer, so the form fails on the status and not on the connection.
  Scene scene(403);
  test::forEveryLook(
      u"FeedbackTab/rejected"_s, [&] { return scene.make(true); },
      [](const test::Look&, QWidget& widget, const QImage&) { expectState(widget, State::failed); });
}

TEST(FeedbackTabSnapshot, Offline) {
  // Status 0 makes the server abort the socket, so the request ends without any HTTP status.
  Scene scene(0);
  test::forEveryLook(
      u"FeedbackTab/offline"_s, [&] { return scene.make(true); },
      [](const test::Look&, QWidget& widget, const QImage&) { expectState(widget, State::failed); });
}

}  // namespace
}  // namespace zor
