#include "ZorCore/Support/PropertyList.h"

#include <plist/plist.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <memory>

namespace zor {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of property-list dates.
constexpr std::int64_t referenceEpoch = 978307200;
// Deep enough for any settings file, shallow enough that the recursive readers stay on the stack.
constexpr int maxDepth = 256;

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// --- well-formedness ---------------------------------------------------------------------------
// The XML reader of libplist takes much that is no property list (a key without a value, an integer
// "x" as 0, a date "nonsense" as 1970), so the text is checked against the format's grammar first.

class Validator {
 public:
  explicit Validator(QByteArrayView xml) : reader_(xml.toByteArray()) {}

  bool run() {
    if (!nextSignificant() || reader_.tokenType() != QXmlStreamReader::StartElement ||
        reader_.name() != u"plist") {
      return false;
    }
    if (!nextSignificant() || reader_.tokenType() != QXmlStreamReader::StartElement || !value(0)) {
      return false;
    }
    if (!nextSignificant() || reader_.tokenType() != QXmlStreamReader::EndElement) return false;
    if (!nextSignificant() || reader_.tokenType() != QXmlStreamReader::EndDocument) return false;
    return !reader_.hasError();
  }

 private:
  // Advances past whitespace, comments and processing instructions; other text is an error.
  bool nextSignificant() {
    while (!reader_.atEnd()) {
      switch (reader_.readNext()) {
        case QXmlStreamReader::StartDocument:
          // libplist reads the bytes as UTF-8 whatever the declaration names.
          if (!reader_.documentEncoding().isEmpty() &&
              reader_.documentEncoding().compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
            return false;
          }
          continue;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
          continue;
        case QXmlStreamReader::DTD:
          // Entities declared in the document would be expanded here but not by libplist.
          if (!reader_.entityDeclarations().isEmpty()) return false;
          continue;
        case QXmlStreamReader::Characters:
          if (reader_.isWhitespace()) continue;
          return false;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EntityReference:
          return false;
        default:
          return true;
      }
    }
    return !reader_.hasError() && reader_.tokenType() == QXmlStreamReader::EndDocument;
  }

  bool text(QString& out) {
    out = reader_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    return !reader_.hasError();
  }

  // The reader stands on the start element of a value.
  bool value(int depth) {
    if (depth > maxDepth) return false;
    const QString name = reader_.name().toString();
    QString content;
    if (name == u"dict") return dictionary(depth);
    if (name == u"array") return array(depth);
    if (name == u"string") return text(content);
    if (name == u"true" || name == u"false") return text(content) && content.trimmed().isEmpty();
    if (name == u"integer") {
      static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
      if (!text(content) || !pattern.match(content.trimmed()).hasMatch()) return false;
      // libplist takes values up to 2^64 - 1 and they would wrap to negative numbers.
      bool ok = false;
      content.trimmed().toLongLong(&ok);
      return ok;
    }
    if (name == u"real") {
      if (!text(content)) return false;
      const QString trimmed = content.trimmed().toLower();
      static const QStringList specials{QStringLiteral("nan"),      QStringLiteral("inf"),
                                        QStringLiteral("+inf"),     QStringLiteral("-inf"),
                                        QStringLiteral("infinity"), QStringLiteral("+infinity"),
                                        QStringLiteral("-infinity")};
      if (specials.contains(trimmed)) return true;
      bool ok = false;
      trimmed.toDouble(&ok);
      return ok;
    }
    if (name == u"data") {
      if (!text(content)) return false;
      QString compact;
      compact.reserve(content.size());
      for (QChar c : content) {
        if (!c.isSpace()) compact.append(c);
      }
      // libplist drops an unpadded last group without a word, so only padded Base64 is taken.
      if (compact.size() % 4 != 0) return false;
      return static_cast<bool>(
          QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
    }
    if (name == u"date") {
      static const QRegularExpression pattern(
          QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$"));
      if (!text(content) || !pattern.match(content.trimmed()).hasMatch()) return false;
      const QDateTime date = QDateTime::fromString(content.trimmed(), Qt::ISODate);
      if (!date.isValid()) return false;
      const std::int64_t seconds = date.toSecsSinceEpoch() - referenceEpoch;
      return seconds >= std::numeric_limits<std::int32_t>::min() &&
             seconds <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
  }

  bool dictionary(int depth) {
    while (nextSignificant()) {
      if (reader_.tokenType() == QXmlStreamReader::EndElement) return true;
      if (reader_.tokenType() != QXmlStreamReader::StartElement || reader_.name() != u"key") return false;
      QString key;
      if (!text(key)) return false;
      if (!nextSignificant() || reader_.tokenType() != QXmlStreamReader::StartElement || !value(depth + 1)) {
        return false;
      }
    }
    return false;
  }

  bool array(int depth) {
    while (nextSignificant()) {
      if (reader_.tokenType() == QXmlStreamReader::EndElement) return true;
      if (reader_.tokenType() != QXmlStreamReader::StartElement || !value(depth + 1)) return false;
    }
    return false;
  }

  QXmlStreamReader reader_;
};

// --- conversion ------------------------------------------------------------------------------------

// QString::fromUtf8 drops a leading U+FEFF as if it were a byte order mark; in a text or a key it is
// a character of the value.
QString fromUtf8(const char* text, qsizetype length) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(text, length));
}

std::optional<PropertyListValue> fromNode(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return PropertyListValue(value != 0);
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return PropertyListValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PropertyListValue(value);
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PropertyListValue(fromUtf8(text, static_cast<qsizetype>(length)));
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      return PropertyListValue(QByteArray(bytes, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0;
      std::int32_t micros = 0;
      plist_get_date_val(node, &seconds, &micros);
      return PropertyListValue(QDateTime::fromSecsSinceEpoch(referenceEpoch + seconds, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
      // Iterated, not indexed: indexing walks the children from the start each time.
      PropertyListValue::List list;
      list.reserve(plist_array_get_size(node));
      plist_array_iter iter = nullptr;
      plist_array_new_iter(node, &iter);
      if (!iter) return PropertyListValue(std::move(list));
      std::optional<PropertyListValue> result;
      for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        if (!item) {
          result = PropertyListValue(std::move(list));
          break;
        }
        auto value = fromNode(item);
        if (!value) break;
        list.push_back(std::move(*value));
      }
      free(iter);
      return result;
    }
    case PLIST_DICT: {
      PropertyListValue::Dictionary dictionary;
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      if (!iter) return PropertyListValue(std::move(dictionary));
      std::optional<PropertyListValue> result;
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        if (!item) {
          result = PropertyListValue(std::move(dictionary));
          break;
        }
        const QString name = fromUtf8(key, qstrlen(key));
        free(key);
        auto value = fromNode(item);
        if (!value) break;
        dictionary.insert_or_assign(name, std::move(*value));
      }
      free(iter);
      return result;
    }
    default:
      return std::nullopt;
  }
}

// libplist writes texts as they are, but for the five escaped characters. Two characters that it
// cannot write are put in as markers that no written text holds, and replaced after serialising.
constexpr char16_t carriageReturnMark = 0x01;
constexpr char negativeZeroMark[] = "\x02";

// XML 1.0 cannot hold most control characters, not even escaped, and libplist writes them as they
// are; one in a device name would make the whole file unreadable, so they become U+FFFD. A carriage
// return must be written as a character reference: a reader turns a raw one into a line feed.
QByteArray xmlText(const QString& text) {
  QString clean = text;
  for (QChar& c : clean) {
    const char16_t u = c.unicode();
    if (u == u'\r') {
      c = QChar(carriageReturnMark);
    } else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF) {
      c = QChar(0xFFFD);
    }
  }
  return clean.toUtf8();
}

plist_t toNode(const PropertyListValue& value) {
  switch (value.kind()) {
    case PropertyListValue::Kind::text:
      return plist_new_string(xmlText(*value.text()).constData());
    case PropertyListValue::Kind::integer:
      return plist_new_uint(static_cast<std::uint64_t>(*value.integer()));
    case PropertyListValue::Kind::real:
      // libplist writes -0.0 as 0.0.
      if (*value.real() == 0 && std::signbit(*value.real())) return plist_new_string(negativeZeroMark);
      return plist_new_real(*value.real());
    case PropertyListValue::Kind::boolean:
      return plist_new_bool(*value.boolean() ? 1 : 0);
    case PropertyListValue::Kind::bytes:
      return plist_new_data(value.bytes()->constData(), static_cast<std::uint64_t>(value.bytes()->size()));
    case PropertyListValue::Kind::date: {
      const QDateTime date = *value.date();
      // Whole seconds, rounded down, as the XML form holds them.
      const std::int64_t millis = date.toMSecsSinceEpoch();
      const std::int64_t seconds = (millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000)) - referenceEpoch;
      if (!date.isValid() || seconds < std::numeric_limits<std::int32_t>::min() ||
          seconds > std::numeric_limits<std::int32_t>::max()) {
        throw PropertyListError(
            QStringLiteral("date %1 cannot be written in a property list").arg(date.toString(Qt::ISODate)));
      }
      return plist_new_date(static_cast<std::int32_t>(seconds), 0);
    }
    case PropertyListValue::Kind::list: {
      PlistPtr array(plist_new_array());
      for (const auto& item : *value.list()) plist_array_append_item(array.get(), toNode(item));
      return array.release();
    }
    case PropertyListValue::Kind::dictionary: {
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : *value.dictionary()) {
        plist_dict_set_item(dict.get(), xmlText(key).constData(), toNode(item));
      }
      return dict.release();
    }
  }
  return plist_new_string("");
}

}  // namespace

std::optional<std::int64_t> PropertyListValue::integer() const {
  if (auto v = std::get_if<std::int64_t>(&value_)) return *v;
  return std::nullopt;
}

std::optional<double> PropertyListValue::real() const {
  if (auto v = std::get_if<double>(&value_)) return *v;
  return std::nullopt;
}

std::optional<bool> PropertyListValue::boolean() const {
  if (auto v = std::get_if<bool>(&value_)) return *v;
  return std::nullopt;
}

std::optional<QDateTime> PropertyListValue::date() const {
  if (auto v = std::get_if<QDateTime>(&value_)) return *v;
  return std::nullopt;
}

QByteArray PropertyListValue::toXml() const {
  PlistPtr root(toNode(*this));
  char* xml = nullptr;
  std::uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  if (!xml) throw PropertyListError(QStringLiteral("the property list could not be serialised"));
  QByteArray out(xml, static_cast<qsizetype>(length));
  plist_to_xml_free(xml);
  out.replace(static_cast<char>(carriageReturnMark), "&#13;");
  out.replace(QByteArray("<string>") + negativeZeroMark + "</string>", "<real>-0.0</real>");
  return out;
}

std::optional<PropertyListValue> PropertyListValue::fromXml(QByteArrayView xml) {
  if (xml.isEmpty() || xml.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  if (!Validator(xml).run()) return std::nullopt;
  // The XML reader above skips a UTF-8 byte order mark; libplist does not.
  if (xml.startsWith("\xEF\xBB\xBF")) xml = xml.sliced(3);
  // XML readers turn every line end into a line feed before parsing; libplist keeps a raw carriage
  // return in a text.
  QByteArray normalised;
  if (xml.contains('\r')) {
    normalised = xml.toByteArray();
    normalised.replace("\r\n", "\n").replace('\r', '\n');
    xml = normalised;
  }
  plist_t parsed = nullptr;
  plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &parsed);
  if (!parsed) return std::nullopt;
  PlistPtr root(parsed);
  return fromNode(root.get());
}

}  // namespace zor
