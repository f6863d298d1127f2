/*
 * Turns a user's feedback into a POST to a web form and reports how it went. fromPrefilledLink()
 * reads a link whose questions were filled with marker words and so learns which form entry
 * belongs to which field. fields() maps a submission onto those entries, body() encodes the pairs,
 * and send() posts them and waits for the reply. Values without an entry of their own are folded
 * into the message. CommunityLinks::make() checks the links up front, so a bad link gives an
 * absent form rather than a failing send.
 */
#include "ZorCore/Support/Feedback.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrlQuery>

#include "ZorCore/Discovery/VendorDirectory.h"
#include "ZorCore/Support/Continuation.h"

#ifndef ZV_FEEDBACK_FORM_LINK
#define ZV_FEEDBACK_FORM_LINK ""
#endif
#ifndef ZV_DONATION_URL
#define ZV_DONATION_URL ""
#endif

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

bool isLineBreak(QChar c) {
  const auto u = c.unicode();
  return u == '\n' || u == '\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Trims white space but keeps line breaks at the ends.
QString trimmedKeepingLineBreaks(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && text[start].isSpace() && !isLineBreak(text[start])) ++start;
  while (end > start && text[end - 1].isSpace() && !isLineBreak(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// Counts what a reader sees as characters, so an emoji made of several code points counts as one;
// size() would count its UTF-16 units.
qsizetype graphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

// Letters, marks and numbers outside ASCII count as unreserved too, so "é" passes through and
// becomes plain UTF-8 bytes in body().
bool isUnreserved(char32_t cp) {
  if (cp == '-' || cp == '_' || cp == '.' || cp == '~') return true;
  switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
      return true;
    default:
      return false;
  }
}

// The host of an https link as written, or nothing. QUrl lower-cases scheme and host, but the
// link must match them exactly.
std::optional<QString> exactHttpsHost(const QString& text) {
  static const QString prefix = QStringLiteral("https://");
  if (!text.startsWith(prefix)) return std::nullopt;
  const auto rest = text.mid(prefix.size());
  // The authority ends at the first of these marks. Cutting there comes before the search for "@",
  // so that in "h/?x=@b" the host stays "h" and does not become "b".
  qsizetype end = rest.size();
  for (QChar stop : {QChar('/'), QChar('?'), QChar('#')}) {
    const auto i = rest.indexOf(stop);
    if (i >= 0 && i < end) end = i;
  }
  auto authority = rest.left(end);
  // User information goes before the port because it may hold a colon itself: "u:p@host:443"
  // becomes "host:443", then "host". A bracketed IPv6 literal is full of colons and is left as
  // written, with any port.
  const auto at = authority.lastIndexOf('@');
  if (at >= 0) authority = authority.mid(at + 1);
  const auto colon = authority.lastIndexOf(':');
  if (colon >= 0 && !authority.startsWith('[')) authority = authority.left(colon);
  return authority;
}

// Built afresh from the identifier, so user information, port and query of the original link do
// not reach the address that is posted to.
QUrl formURL(const QString& identifier, const QString& last) {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(FeedbackForm::serviceHost());
  url.setPath(QStringLiteral("/forms/d/e/") + identifier + QLatin1Char('/') + last);
  return url;
}

}  // namespace

// ---- FeedbackSubmission

QString FeedbackSubmission::rawValue(Kind kind) {
  switch (kind) {
    case Kind::bug:
      return QStringLiteral("bug");
    case Kind::idea:
      return QStringLiteral("idea");
    case Kind::review:
      return QStringLiteral("review");
    case Kind::other:
      return QStringLiteral("other");
  }
  return {};
}

std::optional<FeedbackSubmission::Kind> FeedbackSubmission::kindFromRaw(const QString& raw) {
  for (auto k : allKinds())
    if (rawValue(k) == raw) return k;
  return std::nullopt;
}

QString FeedbackSubmission::displayName(Kind kind) {
  switch (kind) {
    case Kind::bug:
      return tr("Problem");
    case Kind::idea:
      return tr("Idea");
    case Kind::review:
      return tr("Review");
    case Kind::other:
      return tr("Other");
  }
  return {};
}

QString FeedbackSubmission::formValue(Kind kind) {
  switch (kind) {
    case Kind::bug:
      return QStringLiteral("Bug");
    case Kind::idea:
      return QStringLiteral("Idea");
    case Kind::review:
      return QStringLiteral("Review");
    case Kind::other:
      return QStringLiteral("Other");
  }
  return {};
}

// The limit applies to the trimmed message, counted in grapheme clusters; exactly 5000 still
// passes. A review also needs a rating from 1 to 5, whereas for the other kinds a rating is
// ignored.
bool FeedbackSubmission::isComplete() const {
  const auto trimmed = message.trimmed();
  if (trimmed.isEmpty() || graphemeCount(trimmed) > maximumMessageLength) return false;
  if (kind == Kind::review) return rating && *rating >= 1 && *rating <= 5;
  return true;
}

QString FeedbackSubmission::plainText() const {
  QStringList lines{QStringLiteral("Zorvane feedback"), QStringLiteral("type: ") + formValue(kind)};
  if (kind == Kind::review && rating) lines << QStringLiteral("rating: %1/5").arg(*rating);
  if (!contact.isEmpty()) lines << QStringLiteral("contact: ") + contact;
  lines << QString() << message;
  if (details) lines << QString() << *details;
  return lines.join(QLatin1Char('\n'));
}

// ---- FeedbackForm

QString FeedbackForm::serviceHost() {
  return QStringLiteral("docs.google.com");
}

QString FeedbackForm::rawValue(Field field) {
  switch (field) {
    case Field::type:
      return QStringLiteral("type");
    case Field::rating:
      return QStringLiteral("rating");
    case Field::message:
      return QStringLiteral("message");
    case Field::contact:
      return QStringLiteral("contact");
    case Field::details:
      return QStringLiteral("details");
  }
  return {};
}

std::optional<FeedbackForm::Field> FeedbackForm::matching(const QString& marker) {
  static const std::vector<std::pair<Field, QStringList>> words = {
      {Field::type, {QStringLiteral("TYPE"), QStringLiteral("TIPO")}},
      {Field::rating, {QStringLiteral("RATING"), QStringLiteral("NOTA")}},
      {Field::message, {QStringLiteral("MESSAGE"), QStringLiteral("MENSAGEM"), QStringLiteral("MENSAJE")}},
      {Field::contact, {QStringLiteral("CONTACT"), QStringLiteral("CONTATO"), QStringLiteral("CONTACTO")}},
      {Field::details, {QStringLiteral("DETAILS"), QStringLiteral("DETALHES"), QStringLiteral("DETALLES")}},
  };
  // The whole value must be one of the marker words. Case and outer blanks do not matter, so "
  // nota " gives rating, but "nota 5" gives nothing.
  const auto word = trimmedKeepingLineBreaks(marker).toUpper();
  for (const auto& [field, list] : words)
    if (list.contains(word)) return field;
  return std::nullopt;
}

std::optional<FeedbackForm> FeedbackForm::fromPrefilledLink(const QString& link) {
  const auto text = link.trimmed();
  const auto host = exactHttpsHost(text);
  if (!host || *host != serviceHost()) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;

  // Empty parts are skipped, so "/forms/d/e/ID/viewform" gives five pieces with the identifier in
  // the fourth; what follows it is not checked.
  const auto pieces = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (pieces.size() < 4 || pieces[0] != QLatin1String("forms") || pieces[1] != QLatin1String("d") ||
      pieces[2] != QLatin1String("e"))
    return std::nullopt;
  const auto identifier = pieces[3];

  FeedbackForm form;
  if (url.hasQuery()) {
    // Items are read raw so that a name without "=" (no value) can be told from an empty value.
    for (const auto& item : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
      const auto eq = item.indexOf(QLatin1Char('='));
      if (eq < 0) continue;
      const auto name = QUrl::fromPercentEncoding(item.left(eq).toUtf8());
      auto rawValue = item.mid(eq + 1);
      // Plus signs turn into spaces before percent-decoding; the other way round a real plus,
      // written as %2B, would become a space too.
      rawValue.replace(QLatin1Char('+'), QLatin1Char(' '));
      const auto value = QUrl::fromPercentEncoding(rawValue.toUtf8());
      if (!name.startsWith(QLatin1String("entry."))) continue;
      // "entry.12=Message" stores "entry.12" under message. If two questions carry the same
      // marker, the later one replaces the earlier; a question with any other value is ignored.
      if (auto field = matching(value)) form.entries[*field] = name;
    }
  }
  // The message entry is the one requirement, because fields() folds values whose entries are
  // missing into the message.
  if (!form.entries.count(Field::message)) return std::nullopt;
  form.submitURL = formURL(identifier, QStringLiteral("formResponse"));
  form.viewURL = formURL(identifier, QStringLiteral("viewform"));
  if (!form.submitURL.isValid() || !form.viewURL.isValid()) return std::nullopt;
  return form;
}

std::vector<std::pair<QString, QString>> FeedbackForm::fields(const FeedbackSubmission& s) const {
  using Kind = FeedbackSubmission::Kind;
  std::map<Field, QString> values;
  const auto label = FeedbackSubmission::formValue(s.kind);
  values[Field::type] = label;
  QString message = s.message;
  const bool hasRating = s.kind == Kind::review && s.rating.has_value();
  if (hasRating) values[Field::rating] = QString::number(*s.rating);
  if (!s.contact.isEmpty()) values[Field::contact] = s.contact;
  if (s.details) values[Field::details] = *s.details;

  // A rating without an entry is shown beside the label even when the type has an entry. A review
  // rated 4 then starts "[Review 4/5] "; if only the type lacks an entry, it starts "[Review] ".
  const bool ratingHasNoEntry = hasRating && !entries.count(Field::rating);
  if (!entries.count(Field::type) || ratingHasNoEntry) {
    QString prefix = label;
    if (ratingHasNoEntry) prefix += QStringLiteral(" %1/5").arg(*s.rating);
    message = QStringLiteral("[") + prefix + QStringLiteral("] ") + message;
  }
  if (values.count(Field::contact) && !entries.count(Field::contact))
    message += QStringLiteral("\n\ncontact: ") + values[Field::contact];
  if (values.count(Field::details) && !entries.count(Field::details))
    message += QStringLiteral("\n\n") + values[Field::details];
  values[Field::message] = message;

  std::vector<std::pair<QString, QString>> out;
  // Pairs come out in the order of allFields(). A value whose entry is missing is already part of
  // the message here, so skipping it loses nothing.
  for (auto field : allFields()) {
    auto entry = entries.find(field);
    auto value = values.find(field);
    if (entry != entries.end() && value != values.end()) out.emplace_back(entry->second, value->second);
  }
  return out;
}

// "A €" gives "A%20%E2%82%AC": the letter passes, while the space and each UTF-8 byte of the sign
// are escaped. Text with an unpaired surrogate has no UTF-8 form and gives an empty result.
QString feedbackPercentEncoded(const QString& value) {
  if (!value.isValidUtf16()) return {};
  QString out;
  for (char32_t cp : value.toUcs4()) {
    if (isUnreserved(cp)) {
      out += QString::fromUcs4(&cp, 1);
      continue;
    }
    const auto bytes = QString::fromUcs4(&cp, 1).toUtf8();
    for (unsigned char b : bytes) out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QByteArray FeedbackForm::body(const FeedbackSubmission& submission) const {
  QStringList pairs;
  for (const auto& [name, value] : fields(submission))
    pairs << name + QLatin1Char('=') + feedbackPercentEncoded(value);
  return pairs.join(QLatin1Char('&')).toUtf8();
}

QNetworkRequest FeedbackForm::request(const FeedbackSubmission&) const {
  QNetworkRequest request(submitURL);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
  // 20 seconds, in milliseconds. Running out ends the reply with OperationCanceledError, which
  // send() tells from its own abort.
  request.setTransferTimeout(20000);
  return request;
}

// ---- FeedbackError

QString FeedbackError::message() const {
  if (offline_) return tr("No connection to the internet.");
  return tr("The form did not accept it (error %1).").arg(static_cast<qlonglong>(status_));
}

// ---- FeedbackSender

namespace {

struct ReplyOutcome {
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QString errorText;
  QVariant status;
  bool aborted = false;
};

// Answers the continuation when the reply finishes, be it by success, error or abort. The outcome
// is copied out first, and the reply is released through deleteLater(), so callers must not delete
// it.
void watchReply(QNetworkReply* reply, Continuation<ReplyOutcome> c) {
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, c]() mutable {
    ReplyOutcome outcome;
    outcome.error = reply->error();
    outcome.errorText = reply->errorString();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.aborted = reply->property("zorAborted").toBool();
    reply->deleteLater();
    c.resume(outcome);
  });
}

bool isOfflineError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::HostNotFoundError:             // host not found
    case QNetworkReply::TimeoutError:                  // timed out
    case QNetworkReply::RemoteHostClosedError:         // connection lost
    case QNetworkReply::TemporaryNetworkFailureError:  // no connection
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The submission, form and token are taken by value because the coroutine frame must keep them
// across the suspension. The session is only borrowed and must outlive the request, since the
// manager is the parent of its replies. A token that has already stopped sends nothing.
Task<void> FeedbackSender::send(FeedbackSubmission submission, FeedbackForm form,
                                QNetworkAccessManager* session, std::stop_token token) {
  if (token.stop_requested()) throw CancellationError();
  QPointer<QNetworkReply> reply = session->post(form.request(submission), form.body(submission));
  // Lives in the coroutine frame, outside the lambda, so that the stop callback stays registered
  // while the coroutine is suspended.
  std::optional<std::stop_callback<std::function<void()>>> abortOnStop;
  const auto outcome = co_await suspend<ReplyOutcome>([&](Continuation<ReplyOutcome> c) {
    watchReply(reply, std::move(c));
    // Aborting finishes the reply, which answers the continuation from the reply's own thread.
    abortOnStop.emplace(token, std::function<void()>([reply] {
                          // A stop request may come from another thread, so the abort is queued to
                          // the reply's own. Queuing also matters if the token has stopped by now:
                          // emplace() then runs the callback at once, and the abort waits for the
                          // event loop instead of happening inside this lambda.
                          QMetaObject::invokeMethod(
                              reply.data(),
                              [reply] {
                                if (!reply) return;
                                // The mark has to be set before abort(), which emits finished()
                                // and so makes watchReply() read it.
                                reply->setProperty("zorAborted", true);
                                reply->abort();
                              },
                              Qt::QueuedConnection);
                        }));
  });
  // Unregistering waits for a callback still running on another thread, so no stop callback runs
  // past this point.
  abortOnStop.reset();
  if (outcome.aborted) throw CancellationError();
  // The status is looked at before the error because Qt also sets an error for answers such as
  // 404; that must end as rejected(404), not as NetworkError.
  if (outcome.status.isValid()) {
    const auto status = outcome.status.toLongLong();
    if (status >= 200 && status <= 299) co_return;
    throw FeedbackError::rejected(status);
  }
  if (outcome.error == QNetworkReply::NoError) throw FeedbackError::rejected(0);  // not an HTTP answer
  // The transfer timeout ends a reply as cancelled; we did not cancel it, so it timed out.
  if (isOfflineError(outcome.error) || outcome.error == QNetworkReply::OperationCanceledError)
    throw FeedbackError::offline();
  throw NetworkError(static_cast<int>(outcome.error), outcome.errorText);
}

// ---- CommunityLinks

CommunityLinks CommunityLinks::make(const std::optional<QString>& feedbackFormLink,
                                    const std::optional<QString>& donationURL) {
  // The two links stand alone: one that is absent or fails its checks leaves its own field empty
  // and does not touch the other.
  CommunityLinks links;
  if (feedbackFormLink) links.feedbackForm = FeedbackForm::fromPrefilledLink(*feedbackFormLink);
  if (donationURL) {
    const auto text = trimmedKeepingLineBreaks(*donationURL);
    const auto host = exactHttpsHost(text);
    const QUrl url(text, QUrl::StrictMode);
    if (host && !host->isEmpty() && url.isValid() && !url.host().isEmpty()) links.donationURL = url;
  }
  return links;
}

QString FeedbackDetails::text(const QString& appVersion, const QString& systemVersion,
                              const QString& language, const std::vector<DeviceLine>& devices) {
  QStringList lines{QStringLiteral("app: ") + appVersion, QStringLiteral("kernel: ") + systemVersion,
                    QStringLiteral("language: ") + language};
  if (devices.empty()) {
    lines << QStringLiteral("devices: none");
  } else {
    lines << QStringLiteral("devices:");
    for (const auto& [device, driver] : devices) {
      // The parts keep a fixed order. An unknown vendor or missing driver is named as such, while
      // a missing hardware ID is left out, so later parts can move up by one.
      QStringList parts{vendorDisplayName(device).value_or(QStringLiteral("unknown vendor")),
                        rawValue(device.deviceClass)};
      if (const auto ids = device.hardwareIDString()) parts << *ids;
      parts << rawValue(device.transport)
            << QStringLiteral("driver ") + driver.value_or(QStringLiteral("none"))
            << (device.isConnected ? QStringLiteral("connected") : QStringLiteral("not connected"));
      lines << QStringLiteral("- ") + parts.join(QStringLiteral(", "));
    }
  }
  return lines.join('\n');
}

CommunityLinks CommunityLinks::fromBundle() {
  // QStringLiteral needs literals, so both macros must expand to string literals. An empty one is
  // passed as absent, which make() skips without parsing.
  const QString form = QStringLiteral(ZV_FEEDBACK_FORM_LINK);
  const QString donation = QStringLiteral(ZV_DONATION_URL);
  return make(form.isEmpty() ? std::nullopt : std::optional(form),
              donation.isEmpty() ? std::nullopt : std::optional(donation));
}

}  // namespace zor
