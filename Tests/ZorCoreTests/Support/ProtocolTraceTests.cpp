/*
 * Checks where protocol trace lines go: to a file, to standard error, or nowhere. The
 * configuration is static state of the process, so each fixture test sets its own first and the
 * teardown resets it. The fixture gives every test a temporary directory, and its helpers prepare
 * files of a chosen size and compare what was written line by line. The last tests cover rotation
 * by size, recovery from a folder that cannot be made, and the redirected error stream.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "ZorCore/Support/ProtocolTrace.h"

namespace zor {
namespace {

TEST(ProtocolTraceConfiguration, SwitchesAndFolder) {
  Locations locations;
  locations.state = QStringLiteral("/var/tmp/state/Zorvane");
  const QProcessEnvironment plain;
  {
    // With the setting off and no variable in the environment, tracing stays off.
    EXPECT_FALSE(ProtocolTrace::Configuration::standard(false, locations, plain).enabled);
    const auto toFile = ProtocolTrace::Configuration::standard(true, locations, plain);
    EXPECT_TRUE(toFile.enabled);
    EXPECT_TRUE(toFile.toFile);
  }
  {
    QProcessEnvironment traced;
    traced.insert(QStringLiteral("ZV_TRACE"), QString());  // present but empty still switches it on
    // The variable wins over a setting that is off, but it only enables tracing; without the
    // setting the lines do not go to a file.
    const auto c = ProtocolTrace::Configuration::standard(false, locations, traced);
    EXPECT_TRUE(c.enabled);
    EXPECT_FALSE(c.toFile);
  }
  EXPECT_EQ(ProtocolTrace::Configuration::standard(true, locations, plain).folder,
            QStringLiteral("/var/tmp/state/Zorvane"));
}

class ProtocolTraceTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the trace is reset to its defaults while
  // the temporary directory still exists, and no later test inherits this configuration.
  void TearDown() override { ProtocolTrace::configure({}); }

  // Lies two levels below the temporary directory and is not created here, so its mere existence
  // shows that the trace wrote something.
  QString folder() const { return dir.path() + QStringLiteral("/logs/Zorvane"); }
  QString tracePath() const { return folder() + QStringLiteral("/trace.log"); }
  QString oldPath() const { return folder() + QStringLiteral("/trace.old.log"); }
  void toFile() { ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = folder()}); }

  static QByteArray read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing trace shows up as a wrong line
    // count.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void makeFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Extending the truncated file by resize gives the exact size without building megabytes of
    // data in memory.
    ASSERT_TRUE(f.resize(size));
  }
  // "HH:mm:ss.zzz " then the text, then a line feed.
  static void expectLine(const QByteArray& line, const QString& text) {
    // The stamp takes 13 bytes: 8 for the time, a dot, 3 digits of milliseconds and a space, as in
    // "09:05:07.123 ".
    static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d\\.\\d{3} $"));
    // Must stop here on a short line, because first(13) and sliced(13) below require at least 13
    // bytes.
    ASSERT_GE(line.size(), 13) << line.constData();
    EXPECT_TRUE(time.match(QString::fromUtf8(line.first(13))).hasMatch()) << line.constData();
    EXPECT_EQ(QString::fromUtf8(line.sliced(13)), text + u'\n');
  }
  static QList<QByteArray> lines(const QByteArray& data) {
    QList<QByteArray> result;
    // Splitting "a\nb\n" gives "a", "b" and an empty tail; the tail is dropped and each piece gets
    // its line feed back, which expectLine compares too.
    for (const auto& l : data.split('\n'))
      if (!l.isEmpty()) result.append(l + '\n');
    return result;
  }

  QTemporaryDir dir;
};

TEST_F(ProtocolTraceTest, DisabledWritesNothingAnywhere) {
  // A usable folder is passed although tracing is off, so its absence at the end proves that
  // neither call touched the disk.
  ProtocolTrace::configure({.enabled = false, .toFile = false, .folder = folder()});
  EXPECT_FALSE(ProtocolTrace::isEnabled());
  ProtocolTrace::note(QStringLiteral("x"));
  ProtocolTrace::log(QStringLiteral(">>"), QStringLiteral("HID++"), Bytes{1});
  EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(ProtocolTraceTest, WritesLinesToTheFileContinuingAtItsEnd) {
  // Needed for the folders it creates; the QFile below would not make them.
  makeFile(tracePath(), 0);
  {
    QFile f(tracePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier\n");
  }
  toFile();
  ProtocolTrace::log(QStringLiteral(">>"), QStringLiteral("HID++"), Bytes{0x10, 0xFF, 0x00});
  ProtocolTrace::log(QStringLiteral("<<"), QStringLiteral("MDR"), Bytes{});
  ProtocolTrace::note(QStringLiteral("x"));

  const auto written = lines(read(tracePath()));
  ASSERT_EQ(written.size(), 4);
  EXPECT_EQ(written[0], "earlier\n");
  expectLine(written[1], QStringLiteral("[HID++] >> 10 FF 00"));
  // No bytes leave the space after the direction as the end of the line.
  expectLine(written[2], QStringLiteral("[MDR] << "));
  expectLine(written[3], QStringLiteral("[trace] x"));
}

TEST_F(ProtocolTraceTest, CreatesTheFolderAndFile) {
  toFile();
  ProtocolTrace::note(QStringLiteral("first"));
  const auto written = lines(read(tracePath()));
  ASSERT_EQ(written.size(), 1);
  expectLine(written[0], QStringLiteral("[trace] first"));
}

TEST_F(ProtocolTraceTest, RotatesOnlyAboveTheMaximumSize) {
  // Exactly the maximum, so the first note tests the boundary and pushes the file over it for the
  // second.
  makeFile(tracePath(), qint64(ProtocolTrace::maxFileSize));
  toFile();

  ProtocolTrace::note(QStringLiteral("at the limit"));  // 5,000,000 bytes: still fits
  EXPECT_FALSE(QFileInfo::exists(oldPath()));
  const qint64 grown = QFileInfo(tracePath()).size();
  // The stamp is 13 bytes and the rest 21: 8 for "[trace] ", 12 for "at the limit" and 1 for the
  // line feed.
  EXPECT_EQ(grown, qint64(ProtocolTrace::maxFileSize) + 13 + 21);

  ProtocolTrace::note(QStringLiteral("after"));  // above it: moved aside first
  // The size is compared before a line is written, not after, so the old file keeps the line that
  // crossed the limit.
  EXPECT_EQ(QFileInfo(oldPath()).size(), grown);
  const auto written = lines(read(tracePath()));
  ASSERT_EQ(written.size(), 1);
  expectLine(written[0], QStringLiteral("[trace] after"));
}

TEST_F(ProtocolTraceTest, RotationReplacesTheOlderFile) {
  // The size of 3 tells this file apart from the one that must take its place.
  makeFile(oldPath(), 3);
  // One byte over the limit from the start, so the very first note has to rotate a file that was
  // already there.
  makeFile(tracePath(), qint64(ProtocolTrace::maxFileSize) + 1);
  toFile();
  ProtocolTrace::note(QStringLiteral("new"));
  EXPECT_EQ(QFileInfo(oldPath()).size(), qint64(ProtocolTrace::maxFileSize) + 1);
  EXPECT_EQ(lines(read(tracePath())).size(), 1);
}

TEST_F(ProtocolTraceTest, ReopensAfterTheFolderCouldNotBeCreated) {
  // A plain file where the folder should be: lines are lost, nothing is thrown.
  makeFile(dir.path() + QStringLiteral("/logs"), 0);
  toFile();
  ProtocolTrace::note(QStringLiteral("lost"));
  EXPECT_FALSE(QFileInfo::exists(tracePath()));

  QFile::remove(dir.path() + QStringLiteral("/logs"));
  // No new configure call comes before this note, so the trace itself must try again to open its
  // file.
  ProtocolTrace::note(QStringLiteral("kept"));
  const auto written = lines(read(tracePath()));
  ASSERT_EQ(written.size(), 1);
  expectLine(written[0], QStringLiteral("[trace] kept"));
}

TEST_F(ProtocolTraceTest, WithoutToFileLinesGoToStandardError) {
  ProtocolTrace::configure({.enabled = true, .toFile = false, .folder = folder()});
  const QString capturePath = dir.path() + QStringLiteral("/stderr");
  const int capture = ::open(QFile::encodeName(capturePath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(capture, 0);
  // Keeps the real error stream for the way back. No ASSERT stands between the two dup2 calls,
  // since an early return there would leave the stream redirected for later tests.
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(capture, STDERR_FILENO);
  ProtocolTrace::note(QStringLiteral("to stderr"));
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(capture);

  const auto written = lines(read(capturePath));
  ASSERT_EQ(written.size(), 1);
  expectLine(written[0], QStringLiteral("[trace] to stderr"));
  // The folder was configured, yet it is not created when lines do not go to a file.
  EXPECT_FALSE(QFileInfo::exists(folder()));
}

}  // namespace
}  // namespace zor
