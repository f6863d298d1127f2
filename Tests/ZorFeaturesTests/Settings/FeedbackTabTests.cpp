// The feedback tab: which sections show, the form's rules (trimming, limits counted in user-perceived
// characters, stars, details) and its send states against a web form on 127.0.0.1 that accepts,
// rejects or drops the connection.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Settings/FeedbackTab.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeaturesTests/Settings/FeedbackFormServer.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Kind = FeedbackSubmission::Kind;
using State = FeedbackFormSection::SendState;

// A tab over a form on the local server, its links opened into `opened`.
struct Fixture {
  // The order matters: the links contain the port the server is listening on, the tab takes its
  // sections from the model's links, and the session must be in place before anything is sent.
  explicit Fixture(int status) : server(status) {
    harness.model.setCommunity(server.links());
    tab = std::make_unique<FeedbackTab>(harness.model);
    tab->setURLOpener([this](const QUrl& url) { opened.push_back(url); });
    form()->setSession(&server.session);
  }
  FeedbackFormSection* form() const { return tab->form(); }
  // Appends at the end as a user would, keeping what is there. setPlainText() would replace the
  // text and could not show what happens to words typed during a send.
  void type(const QString& text) const {
    form()->messageEditor()->moveCursor(QTextCursor::End);
    form()->messageEditor()->insertPlainText(text);
  }
  // True once the state is no longer sending, false after 10 seconds. An idle form also counts as
  // finished, so the send has to be started first.
  bool finished() const {
    return test::runUntil([this] { return form()->state() != State::sending; }, 10000);
  }

  // The server and the model are declared before the tab so that they are destroyed after it: the
  // form uses the server's session and the tab refers to the model.
  test::FeedbackFormServer server;
  test::ModelHarness harness;
  std::unique_ptr<FeedbackTab> tab;
  std::vector<QUrl> opened;
};

QString repeated(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(FeedbackTab, SectionsFollowTheCommunityLinks) {
  test::FeedbackFormServer server(200);
  struct Case {
    const char* what;
    bool form;
    bool donation;
  } cases[] = {{"both", true, true}, {"form only", true, false}, {"donation only", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ModelHarness h;
    CommunityLinks links = server.links(c.donation);
    // links() puts a form in every time, so the case without one has to take it out again.
    if (!c.form) links.feedbackForm.reset();
    h.model.setCommunity(links);
    FeedbackTab tab(h.model);
    // A section without its link is not built at all: the accessor returns null, not a hidden
    // widget.
    EXPECT_EQ(tab.form() != nullptr, c.form);
    EXPECT_EQ(tab.donationSection() != nullptr, c.donation);
    if (c.donation) {
      std::vector<QUrl> opened;
      tab.setURLOpener([&](const QUrl& url) { opened.push_back(url); });
      tab.donateButton()->click();
      EXPECT_EQ(opened, std::vector<QUrl>{QUrl(u"https://ko-fi.com/zorvane"_s)});
    }
  }
}

TEST(FeedbackTab, IsTheSettingsWindowsFeedbackPage) {
  test::FeedbackFormServer server(200);
  test::ModelHarness h;
  h.model.setCommunity(server.links());
  h.model.setSettingsTab(SettingsTab::feedback);
  SettingsWindow window(h.model);
  // The cast gives null if the page is of another type, and the assertion then stops the test
  // before the pointer is used.
  auto* tab = qobject_cast<FeedbackTab*>(window.page(SettingsTab::feedback));
  ASSERT_NE(tab, nullptr);
  EXPECT_NE(tab->form(), nullptr);
}

TEST(FeedbackForm, WhatSendWouldSendAndWhenItMay) {
  Fixture f(200);
  auto* form = f.form();
  // Spaces and line breaks only: nothing to send and no warning.
  f.type(u"  \n \n "_s);
  EXPECT_FALSE(form->sendButton()->isEnabled());
  // isHidden() reads the widget's own flag, so it works although the tab is never shown;
  // isVisible() would be false for every child here.
  EXPECT_TRUE(form->lengthWarningView()->isHidden());

  form->messageEditor()->setPlainText(u"\n  The wheel stutters.  \n"_s);
  form->contactField()->setText(u" me@example.org "_s);
  EXPECT_TRUE(form->sendButton()->isEnabled());
  // The submission holds trimmed copies, while the fields keep what was typed. The starting kind
  // is not a review, hence no rating, and the details are attached unless switched off.
  auto s = form->submission();
  EXPECT_EQ(s.message, u"The wheel stutters."_s);
  EXPECT_EQ(s.contact, u"me@example.org"_s);
  EXPECT_EQ(s.rating, std::nullopt);
  ASSERT_TRUE(s.details.has_value());
  EXPECT_TRUE(s.details->startsWith(u"app: "_s));

  // A review needs stars; they stay in view but are not sent for another kind.
  form->setKind(Kind::review);
  EXPECT_FALSE(form->ratingRow()->isHidden());
  EXPECT_EQ(form->prompt()->text(), u"What do you think of Zorvane?"_s);
  EXPECT_FALSE(form->sendButton()->isEnabled());
  form->stars()->star(4)->click();
  EXPECT_TRUE(form->sendButton()->isEnabled());
  EXPECT_EQ(form->submission().rating, 4);
  form->setKind(Kind::idea);
  EXPECT_TRUE(form->ratingRow()->isHidden());
  // The kind decides whether a rating is sent. The four stars stay in the control, so going back
  // to review below finds them again.
  EXPECT_EQ(form->submission().rating, std::nullopt);
  form->setKind(Kind::review);
  EXPECT_EQ(form->stars()->rating(), 4);

  // Details off: the disclosure goes and nothing is attached.
  EXPECT_FALSE(form->detailsDisclosure()->isHidden());
  form->detailsSwitch()->click();
  EXPECT_TRUE(form->detailsDisclosure()->isHidden());
  EXPECT_EQ(form->submission().details, std::nullopt);
}

TEST(FeedbackForm, TheLimitCountsUserPerceivedCharacters) {
  Fixture f(200);
  auto* form = f.form();
  // "é" as e and a combining accent: two UTF-16 units, one character.
  const QString accented = u"e\u0301"_s;
  // The warning counts the text as typed, the button the trimmed text. 4999 accented letters and
  // two line breaks make 5001 typed characters, which warns, but trimming leaves 4999, which may
  // be sent. Counting UTF-16 units would fail the table: 5000 accented letters are 10000 units,
  // and each family emoji is 8 (three surrogate pairs and two joiners).
  struct Case {
    const char* what;
    QString message;
    std::optional<QString> warning;
    bool sendable;
  } cases[] = {
      {"exactly 5000", repeated(accented, 5000), std::nullopt, true},
      {"5001", repeated(accented, 5001), u"Too long: 5001 of 5000 characters."_s, false},
      {"4999 and two line breaks: long as typed, short enough trimmed", repeated(accented, 4999) + u"\n\n"_s,
       u"Too long: 5001 of 5000 characters."_s, true},
      {"family emoji count once each", repeated(u"👨‍👩‍👧"_s, 5000), std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->messageEditor()->setPlainText(c.message);
    EXPECT_EQ(form->lengthWarning(), c.warning);
    // The view follows the warning and not the button, so in the third case it is shown while
    // sending is allowed.
    EXPECT_EQ(form->lengthWarningView()->isHidden(), !c.warning);
    EXPECT_EQ(form->sendButton()->isEnabled(), c.sendable);
  }
}

TEST(StarRating, AdjustingStaysWithinOneToFive) {
  // The result is held between 1 and 5, while 0 (no stars yet) is only a starting point. Down from
  // 0 gives 1 and not 0, up from 5 stays at 5, and down from 1 stays at 1, so the keys cannot take
  // a rating away.
  struct Case {
    int from;
    bool up;
    int to;
  } cases[] = {{0, false, 1}, {0, true, 1}, {5, true, 5}, {1, false, 1}, {3, true, 4}, {3, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
    StarRating stars;
    stars.setRating(c.from);
    QTest::keyClick(&stars, c.up ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(stars.rating(), c.to);
    // The spoken description has to change with the rating, since a screen reader user has no
    // other sign of the new value.
    EXPECT_EQ(stars.accessibleDescription(), StarRating::valueText(c.to));
  }
  EXPECT_EQ(StarRating::valueText(0), u"None"_s);
  EXPECT_EQ(StarRating::valueText(3), u"3 of 5"_s);
}

TEST(FeedbackSend, AcceptedClearsOnlyWhatWasSent) {
  // 204 in place of 200 shows that acceptance does not hang on one exact status.
  Fixture f(204);
  auto* form = f.form();
  form->setKind(Kind::review);
  form->stars()->setRating(5);
  form->contactField()->setText(u"me@example.org"_s);
  f.type(u"Love it."_s);
  // Holding before the click keeps the form in sending long enough to inspect it and to type more.
  f.server.hold();

  form->sendButton()->click();
  // No events have been processed since the click, so the state must change within the click
  // itself. That is what blocks the second send below.
  EXPECT_EQ(form->state(), State::sending);
  EXPECT_FALSE(form->sendButton()->isEnabled());
  EXPECT_FALSE(form->spinner()->isHidden());
  form->send();  // a second send while one runs does nothing
  // The server counts a request as waiting only after storing its whole body, so text typed from
  // here on cannot be part of it.
  ASSERT_TRUE(test::runUntil([&] { return f.server.waiting() == 1; }));
  // The user goes on typing while the form is on its way.
  f.type(u" Also: dark mode?"_s);
  f.server.release();
  ASSERT_TRUE(f.finished());

  EXPECT_EQ(form->state(), State::sent);
  // A second request from the extra send() would show up here as another body.
  ASSERT_EQ(f.server.bodies.size(), 1u);
  // The body is percent-encoded, so the space is looked for as %20.
  EXPECT_TRUE(f.server.bodies[0].contains("Love%20it."));
  EXPECT_FALSE(f.server.bodies[0].contains("dark"));
  // The sent text is taken off the front and the rest stays: "Love it. Also: dark mode?" less
  // "Love it." leaves " Also: dark mode?", with its leading space.
  EXPECT_EQ(form->message(), u" Also: dark mode?"_s);
  // The stars belong to the review just sent and are cleared; the kind and the contact are kept
  // for the next message.
  EXPECT_EQ(form->stars()->rating(), 0);
  EXPECT_EQ(form->kind(), Kind::review);
  EXPECT_EQ(form->contact(), u"me@example.org"_s);
  EXPECT_FALSE(form->sentMessage()->isHidden());
  EXPECT_TRUE(form->spinner()->isHidden());

  // The user's next change removes the confirmation.
  f.type(u"!"_s);
  // Any edit returns a sent form to idle. A failed form behaves differently, as the failure test
  // shows.
  EXPECT_EQ(form->state(), State::idle);
  EXPECT_TRUE(form->sentMessage()->isHidden());
}

TEST(FeedbackSend, AcceptedWithNothingTypedMeanwhileEmptiesTheMessage) {
  Fixture f(200);
  auto* form = f.form();
  f.type(u"The receiver drops out."_s);
  form->sendButton()->click();
  ASSERT_TRUE(f.finished());
  EXPECT_EQ(form->state(), State::sent);
  EXPECT_EQ(form->message(), u""_s);
  // The emptied message leaves nothing to send, so success itself disables the button.
  EXPECT_FALSE(form->sendButton()->isEnabled());
  EXPECT_FALSE(form->sentMessage()->isHidden());
}

TEST(FeedbackSend, FailuresKeepEverythingAndOfferTheWayAround) {
  // The two ways to fail: an HTTP answer with an error status, which is quoted in the text, and a
  // connection closed before any answer, which is reported as a lack of connection.
  struct Case {
    const char* what;
    int status;
    QString message;
  } cases[] = {
      {"rejected", 400, u"The form did not accept it (error 400)."_s},
      {"connection closed", 0, u"No connection to the internet."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The server's status is fixed when it is built, so each case needs its own fixture.
    Fixture f(c.status);
    auto* form = f.form();
    form->setKind(Kind::review);
    form->stars()->setRating(2);
    form->contactField()->setText(u"me@example.org"_s);
    f.type(u"Too slow."_s);
    form->sendButton()->click();
    ASSERT_TRUE(f.finished());

    EXPECT_EQ(form->state(), State::failed);
    EXPECT_EQ(form->failureMessage()->textView()->text(), c.message);
    EXPECT_FALSE(form->failureView()->isHidden());
    EXPECT_EQ(form->message(), u"Too slow."_s);
    EXPECT_EQ(form->stars()->rating(), 2);
    EXPECT_EQ(form->kind(), Kind::review);
    EXPECT_EQ(form->contact(), u"me@example.org"_s);

    // Editing keeps the failure shown.
    f.type(u" Really."_s);
    EXPECT_EQ(form->state(), State::failed);

    form->copyButton()->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // The copy is made from the form as it stands now, so it includes " Really.", typed after the
    // failure. Only the beginning is compared; whatever follows the message is left unchecked.
    EXPECT_TRUE(copied.startsWith(
        u"Zorvane feedback\ntype: Review\nrating: 2/5\ncontact: me@example.org\n\nToo slow. Really."_s));
    form->openButton()->click();
    // The button opens the form's view address, not the address the requests are posted to. The
    // fixture's opener records it, so no browser starts.
    EXPECT_EQ(f.opened, std::vector<QUrl>{QUrl(u"https://docs.google.com/forms/d/e/X/viewform"_s)});

    // Trying again must hide the old failure at once. The hold makes that visible, because the
    // server would otherwise answer with the same failure as before.
    f.server.hold();
    form->sendButton()->click();
    EXPECT_EQ(form->state(), State::sending);
    EXPECT_TRUE(form->failureView()->isHidden());
    f.server.release();
    ASSERT_TRUE(f.finished());
  }
}

}  // namespace
}  // namespace zor
