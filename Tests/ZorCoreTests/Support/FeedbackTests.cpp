/*
 * Follows feedback from the completeness check to the HTTP post. A prefilled form link is parsed
 * into a map from fields to entry names, that map turns a submission into form pairs and then into
 * an encoded body, and FeedbackSender posts it. Sending is tested against a loopback server that
 * lives on the test's own thread, so it can answer only while that thread processes events during
 * the wait. Server replies are then compared with the errors the sender raises.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "ZorCore/Support/Feedback.h"

namespace zor {
namespace {

using Kind = FeedbackSubmission::Kind;
using Field = FeedbackForm::Field;

// Takes the message before the rating, whereas the struct has them the other way round. The
// defaults stand for fields the user left empty.
FeedbackSubmission submission(Kind kind, QString message, std::optional<std::int64_t> rating = {},
                              QString contact = {}, std::optional<QString> details = {}) {
  return FeedbackSubmission{kind, rating, std::move(message), std::move(contact), std::move(details)};
}

TEST(FeedbackSubmission, Completeness) {
  struct Case {
    FeedbackSubmission s;
    bool complete;
  };
  // The limit is 5000 characters after trimming, so 5000 letters plus blanks pass and 5001 letters
  // fail. With the combining mark the text has 5001 UTF-16 units but still 5000 characters. A
  // rating from 1 to 5 is required for a review and ignored for a bug, even at 9.
  const Case cases[] = {
      {submission(Kind::bug, "  \n \t\n"), false},
      {submission(Kind::bug, QString(5000, 'a') + "  \n"), true},
      {submission(Kind::bug, QString(5001, 'a')), false},
      // A letter with a combining mark counts once.
      {submission(Kind::idea, QString(5000, 'e').replace(0, 1, QStringLiteral("e\u0301"))), true},
      {submission(Kind::review, "ok"), false},
      {submission(Kind::review, "ok", 0), false},
      {submission(Kind::review, "ok", 6), false},
      {submission(Kind::review, "ok", 1), true},
      {submission(Kind::review, "ok", 5), true},
      {submission(Kind::bug, "ok", 9), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.s.isComplete(), c.complete) << c.s.message.left(20).toStdString();
}

TEST(FeedbackSubmission, PlainText) {
  // The message keeps its outer spaces here, although completeness is judged on trimmed text, and
  // the bug's rating is left out.
  EXPECT_EQ(submission(Kind::bug, " It broke ", 4).plainText(),
            QStringLiteral("Zorvane feedback\ntype: Bug\n\n It broke "));
  EXPECT_EQ(submission(Kind::review, "Nice", 5, "me@example.org", QStringLiteral("app: 1")).plainText(),
            QStringLiteral(
                "Zorvane feedback\ntype: Review\nrating: 5/5\ncontact: me@example.org\n\nNice\n\napp: 1"));
}

TEST(FeedbackForm, MarkerWords) {
  // Marker words match in several languages, whatever their case, with spaces and tabs around them
  // ignored.
  EXPECT_EQ(FeedbackForm::matching(" mensagem\t"), Field::message);
  EXPECT_EQ(FeedbackForm::matching("NOTA"), Field::rating);
  EXPECT_EQ(FeedbackForm::matching("Detalles"), Field::details);
  EXPECT_EQ(FeedbackForm::matching("message\n"), std::nullopt);  // line breaks are not trimmed
  EXPECT_EQ(FeedbackForm::matching("msg"), std::nullopt);
}

TEST(FeedbackForm, PrefilledLinks) {
  const QString base = QStringLiteral("https://docs.google.com/forms/d/e/FORMID/viewform");
  struct Case {
    QString link;
    bool usable;
  };
  // A usable link needs the exact lower-case https scheme and host, the expected path, and an
  // "entry." key whose value marks the message. Space and line breaks around the whole link are
  // removed first, which is why the second link passes although a marker word alone may not end in
  // a line break.
  const Case cases[] = {
      {base + "?usp=pp_url&entry.1=MESSAGE", true},
      {"  " + base + "?entry.1=Message\n", true},
      {"HTTPS://docs.google.com/forms/d/e/FORMID/viewform?entry.1=MESSAGE", false},
      {"https://Docs.google.com/forms/d/e/FORMID/viewform?entry.1=MESSAGE", false},
      {"http://docs.google.com/forms/d/e/FORMID/viewform?entry.1=MESSAGE", false},
      {"https://evil.example/forms/d/e/FORMID/viewform?entry.1=MESSAGE", false},
      {"https://docs.google.com/forms/d/?entry.1=MESSAGE", false},
      {"https://docs.google.com/forms/x/e/FORMID?entry.1=MESSAGE", false},
      {base + "?entry.1=TIPO&entry.2=NOTA", false},
      {base + "?field.1=MESSAGE", false},
      {base + "?entry.1", false},
      {"not a link", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FeedbackForm::fromPrefilledLink(c.link).has_value(), c.usable) << c.link.toStdString();

  // Two entries claim the message and the later one, entry.12, wins. The junk key lacks the
  // "entry." prefix, entry.14 has no value, and "%20contacto%20" matches once decoded and trimmed.
  const auto form = FeedbackForm::fromPrefilledLink(
      base +
      "?entry.10=TIPO&entry.11=mensagem&entry.12=MESSAGE&junk=CONTACT&entry.13=%20contacto%20&entry.14");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->entries,
            (std::map<Field, QString>{
                {Field::type, "entry.10"}, {Field::message, "entry.12"}, {Field::contact, "entry.13"}}));
  // Both addresses drop the query, and posting goes to formResponse in place of viewform.
  EXPECT_EQ(form->submitURL, QUrl("https://docs.google.com/forms/d/e/FORMID/formResponse"));
  EXPECT_EQ(form->viewURL, QUrl("https://docs.google.com/forms/d/e/FORMID/viewform"));
}

// The submit address can be replaced, which lets sendTo point the form at the local server.
FeedbackForm formWith(std::map<Field, QString> entries,
                      QUrl submit = QUrl("https://docs.google.com/forms/d/e/X/formResponse")) {
  return FeedbackForm{submit, QUrl("https://docs.google.com/forms/d/e/X/viewform"), std::move(entries)};
}

TEST(FeedbackForm, FieldsPutWhatHasNoEntryIntoTheMessage) {
  using Pairs = std::vector<std::pair<QString, QString>>;
  // With only a message entry, nothing may be lost: kind and rating become the prefix "[Review
  // 5/5]", and contact and details follow as paragraphs of their own.
  const auto messageOnly = formWith({{Field::message, "entry.m"}});
  EXPECT_EQ(messageOnly.fields(submission(Kind::review, "Great", 5, "me", QStringLiteral("app: 1"))),
            (Pairs{{"entry.m", "[Review 5/5] Great\n\ncontact: me\n\napp: 1"}}));

  // Kind and rating both have entries, so the message needs no prefix.
  const auto typed =
      formWith({{Field::type, "entry.t"}, {Field::rating, "entry.r"}, {Field::message, "entry.m"}});
  EXPECT_EQ(typed.fields(submission(Kind::review, "Fine", 3)),
            (Pairs{{"entry.t", "Review"}, {"entry.r", "3"}, {"entry.m", "Fine"}}));

  // The type has its own entry but the rating has none: both the field and the prefix carry the type.
  const auto noRating = formWith({{Field::type, "entry.t"}, {Field::message, "entry.m"}});
  EXPECT_EQ(noRating.fields(submission(Kind::review, "Meh", 2)),
            (Pairs{{"entry.t", "Review"}, {"entry.m", "[Review 2/5] Meh"}}));

  // A bug's rating is never sent.
  const auto all =
      formWith({{Field::type, "t"}, {Field::rating, "r"}, {Field::message, "m"}, {Field::contact, "c"}});
  // The empty contact adds no pair, although the form has an entry for it.
  EXPECT_EQ(all.fields(submission(Kind::bug, "Crash", 4)), (Pairs{{"t", "Bug"}, {"m", "Crash"}}));
}

TEST(FeedbackForm, BodyEncoding) {
  const auto form = formWith({{Field::type, "entry.t"}, {Field::message, "entry.m"}});
  // Only ASCII characters with a meaning in form data are escaped: a space becomes %20 rather than
  // a plus sign, and a line break %0A. The accented letter stays as its two raw UTF-8 bytes.
  EXPECT_EQ(form.body(submission(Kind::idea, "Olá a&b=c\n~x_y-z.")),
            QByteArray("entry.t=Idea&entry.m=Ol\xC3\xA1%20a%26b%3Dc%0A~x_y-z."));
  EXPECT_EQ(feedbackPercentEncoded(QStringLiteral("日本 3½")), QStringLiteral("日本%203½"));
  EXPECT_EQ(feedbackPercentEncoded(QString(QChar(0xD800))), QString());  // lone surrogate
  const auto request = form.request(submission(Kind::idea, "x"));
  EXPECT_EQ(request.header(QNetworkRequest::ContentTypeHeader).toString(),
            QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
  EXPECT_EQ(request.transferTimeout(), 20000);
  EXPECT_EQ(request.url(), form.submitURL);
}

TEST(CommunityLinks, FromTexts) {
  auto links = CommunityLinks::make(std::nullopt, QStringLiteral(" https://example.org/give "));
  EXPECT_FALSE(links.feedbackForm);
  ASSERT_TRUE(links.donationURL);
  EXPECT_EQ(*links.donationURL, QUrl("https://example.org/give"));
  EXPECT_FALSE(links.isEmpty());
  // Text that cannot be used is dropped without an error: the first is no form link, the second is
  // not https.
  EXPECT_TRUE(CommunityLinks::make(QStringLiteral("junk"), QStringLiteral("http://example.org")).isEmpty());
  EXPECT_TRUE(CommunityLinks::make(std::nullopt, QStringLiteral("https://")).isEmpty());
  EXPECT_TRUE(CommunityLinks::fromBundle().isEmpty());  // nothing configured in test builds
}

// A one-shot HTTP server on 127.0.0.1 that answers every request with a fixed status, or closes.
class LocalServer {
 public:
  // A status of 0 makes the server drop the connection without replying.
  explicit LocalServer(int status) : status_(status) {
    // Port 0 lets the system pick a free port, which url() reads back, so listening has to start
    // before url() is called.
    server_.listen(QHostAddress::LocalHost, 0);
    // The callback captures this, so the object must stay where it was built.
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (auto* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // A request may arrive in several pieces, so bytes are collected and the callback
          // returns until the request is complete. The buffer is shared and never cleared, so each
          // instance serves one request.
          received_ += socket->readAll();
          const auto headerEnd = received_.indexOf("\r\n\r\n");
          if (headerEnd < 0) return;
          // Header names are case-insensitive, hence the lower-cased search. The 15 below is the
          // length of "content-length:".
          const auto lengthAt = received_.toLower().indexOf("content-length:");
          const auto length =
              received_.mid(lengthAt + 15, received_.indexOf("\r\n", lengthAt) - lengthAt - 15)
                  .trimmed()
                  .toInt();
          // The 4 skips the blank line that ends the headers. With a body of 30 bytes, nothing is
          // answered until headerEnd + 34 bytes are in.
          if (received_.size() < headerEnd + 4 + length) return;
          body_ = received_.mid(headerEnd + 4, length);
          if (status_ == 0) {
            socket->abort();
          } else {
            socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                          " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
          }
        });
      }
    });
  }
  QUrl url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/forms/d/e/X/formResponse").arg(server_.serverPort()));
  }
  QByteArray body() const { return body_; }

 private:
  int status_;
  QTcpServer server_;
  QByteArray received_;
  QByteArray body_;
};

// Returns the exception instead of letting it escape, so callers can check its type; null means
// the form was accepted. The session and form are locals that outlive the send, because the wait
// ends before they are destroyed.
std::exception_ptr sendTo(LocalServer& server, FeedbackSubmission s, std::stop_token token = {}) {
  QNetworkAccessManager session;
  // Keeps a proxy set on the machine from taking over loopback requests.
  session.setProxy(QNetworkProxy::NoProxy);
  const auto form = formWith({{Field::message, "entry.m"}}, server.url());
  try {
    test::await(FeedbackSender::send(std::move(s), form, &session, token), 10000);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(FeedbackSender, AnswersMapOntoTheErrors) {
  LocalServer accepted(204);
  EXPECT_EQ(sendTo(accepted, submission(Kind::bug, "Hi there")), nullptr);
  // The form has only a message entry, so the kind travels as the prefix "[Bug] ", with its
  // brackets and spaces escaped.
  EXPECT_EQ(accepted.body(), QByteArray("entry.m=%5BBug%5D%20Hi%20there"));

  for (int status : {404, 500}) {
    LocalServer server(status);
    SCOPED_TRACE(status);
    if (const auto e = test::expectError<FeedbackError>(sendTo(server, submission(Kind::bug, "x")))) {
      EXPECT_EQ(*e, FeedbackError::rejected(status));
      EXPECT_EQ(e->message(), QStringLiteral("The form did not accept it (error %1).").arg(status));
    }
  }

  // A connection dropped without a reply counts as being offline, not as a rejection with a
  // status.
  LocalServer closing(0);
  if (const auto e = test::expectError<FeedbackError>(sendTo(closing, submission(Kind::bug, "x")))) {
    EXPECT_EQ(*e, FeedbackError::offline());
    EXPECT_EQ(e->message(), QStringLiteral("No connection to the internet."));
  }
}

TEST(FeedbackSender, StoppedCallerIsCancelled) {
  LocalServer server(204);
  std::stop_source stop;
  // The stop is requested before sending begins, so cancellation must win even though this server
  // would accept the post.
  stop.request_stop();
  EXPECT_TRUE(
      test::expectError<CancellationError>(sendTo(server, submission(Kind::bug, "x"), stop.get_token())));
}

}  // namespace
}  // namespace zor
