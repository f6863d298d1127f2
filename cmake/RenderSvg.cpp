// Build tool: renders SVG drawings to square PNG images.
//   zor-render-svg SIZE OUT.png IN.svg [SIZE OUT.png IN.svg …]
// The drawing is scaled to fit SIZE × SIZE pixels, centred, on a transparent background.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.size() % 3 != 0) {
    std::fprintf(stderr, "usage: zor-render-svg SIZE OUT.png IN.svg [...]\n");
    return 2;
  }
  for (qsizetype i = 0; i < args.size(); i += 3) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    const QString out = args[i + 1];
    const QString in = args[i + 2];
    QSvgRenderer renderer(in);
    if (!ok || size <= 0 || !renderer.isValid()) {
      std::fprintf(stderr, "zor-render-svg: cannot render %s\n", qPrintable(in));
      return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.viewBoxF().size();
    drawn.scale(size, size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter,
                    QRectF(QPointF((size - drawn.width()) / 2, (size - drawn.height()) / 2), drawn));
    painter.end();
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.save(out, "PNG")) {
      std::fprintf(stderr, "zor-render-svg: cannot write %s\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
